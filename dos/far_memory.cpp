// Far memory in real mode, through FS: the compiled code assumes that DS,
// ES and SS all address the program's own segment and never uses FS.
#include "common/far_memory.h"

namespace {

inline void LoadFs(uint16_t segment) { asm volatile("movw %w0, %%fs" : : "r"(segment)); }

}  // namespace

uint8_t FarReadByte(FarPtr p) {
    uint8_t value;
    LoadFs(p.Segment);
    asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(uint32_t{p.Offset}) : "memory");
    return value;
}

void FarWriteByte(FarPtr p, uint8_t value) {
    LoadFs(p.Segment);
    asm volatile("movb %0, %%fs:(%1)" : : "q"(value), "r"(uint32_t{p.Offset}) : "memory");
}

uint16_t FarReadWord(FarPtr p) {
    // A word at offset FFFFh would run past the segment limit.
    if (p.Offset == 0xFFFF) return static_cast<uint16_t>(FarReadByte(p) | FarReadByte(FarAdvance(p, 1)) << 8);
    uint16_t value;
    LoadFs(p.Segment);
    asm volatile("movw %%fs:(%1), %0" : "=r"(value) : "r"(uint32_t{p.Offset}) : "memory");
    return value;
}

void FarWriteWord(FarPtr p, uint16_t value) {
    if (p.Offset == 0xFFFF) {
        FarWriteByte(p, static_cast<uint8_t>(value));
        FarWriteByte(FarAdvance(p, 1), static_cast<uint8_t>(value >> 8));
        return;
    }
    LoadFs(p.Segment);
    asm volatile("movw %0, %%fs:(%1)" : : "r"(value), "r"(uint32_t{p.Offset}) : "memory");
}

uint32_t FarReadDword(FarPtr p) { return FarReadWord(p) | uint32_t{FarReadWord(FarAdvance(p, 2))} << 16; }

FarPtr FarReadPointer(FarPtr p) { return FarPtr{FarReadWord(p), FarReadWord(FarAdvance(p, 2))}; }

void FarWritePointer(FarPtr p, FarPtr value) {
    FarWriteWord(p, value.Offset);
    FarWriteWord(FarAdvance(p, 2), value.Segment);
}

// One string move each: the offsets wrap within the segment, as
// FarAdvance does, because the move uses 16-bit SI and DI.
void FarCopyOut(FarPtr destination, const void* source, uint16_t count) {
    uint32_t si = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(source)), di = destination.Offset, cx = count;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsb\n\tpopw %%es"
                 : "+S"(si), "+D"(di), "+c"(cx)
                 : "r"(destination.Segment)
                 : "memory");
}

void FarCopyIn(void* destination, FarPtr source, uint16_t count) {
    uint32_t si = source.Offset, di = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(destination)), cx = count;
    LoadFs(source.Segment);
    asm volatile("rep movsb %%fs:(%%si), %%es:(%%di)" : "+S"(si), "+D"(di), "+c"(cx) : : "memory");
}

FarPtr FarAddressOf(const volatile void* object) {
    uint16_t ds;
    asm("movw %%ds, %w0" : "=r"(ds));
    return FarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object)), ds};
}
