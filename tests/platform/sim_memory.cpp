#include "tests/platform/sim_memory.h"

#include <cstdlib>
#include <cstring>

namespace {
alignas(16) uint8_t gMemory[kSimMemorySize];
uint16_t gDataSegment = 0x1000;
}  // namespace

uint8_t* SimMemory() { return gMemory; }
void SimMemoryClear() { std::memset(gMemory, 0, sizeof gMemory); }
uint32_t SimLinear(FarPtr p) { return ((uint32_t{p.Segment} << 4) + p.Offset) % kSimMemorySize; }
uint8_t* SimAt(FarPtr p) { return gMemory + SimLinear(p); }
void SimSetDataSegment(uint16_t segment) { gDataSegment = segment; }
uint16_t SimDataSegment() { return gDataSegment; }

uint8_t FarReadByte(FarPtr p) { return gMemory[SimLinear(p)]; }
void FarWriteByte(FarPtr p, uint8_t value) { gMemory[SimLinear(p)] = value; }
uint16_t FarReadWord(FarPtr p) {
    return static_cast<uint16_t>(FarReadByte(p) | FarReadByte(FarAdvance(p, 1)) << 8);
}
void FarWriteWord(FarPtr p, uint16_t value) {
    FarWriteByte(p, static_cast<uint8_t>(value));
    FarWriteByte(FarAdvance(p, 1), static_cast<uint8_t>(value >> 8));
}
uint32_t FarReadDword(FarPtr p) { return FarReadWord(p) | uint32_t{FarReadWord(FarAdvance(p, 2))} << 16; }
FarPtr FarReadPointer(FarPtr p) { return FarPtr{FarReadWord(p), FarReadWord(FarAdvance(p, 2))}; }
void FarWritePointer(FarPtr p, FarPtr value) {
    FarWriteWord(p, value.Offset);
    FarWriteWord(FarAdvance(p, 2), value.Segment);
}
void FarCopyOut(FarPtr destination, const void* source, uint16_t count) {
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    for (uint16_t i = 0; i < count; ++i) FarWriteByte(FarAdvance(destination, i), bytes[i]);
}
void FarCopyIn(void* destination, FarPtr source, uint16_t count) {
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    for (uint16_t i = 0; i < count; ++i) bytes[i] = FarReadByte(FarAdvance(source, i));
}

FarPtr FarAddressOf(const volatile void* object) {
    const uint8_t* p = static_cast<const uint8_t*>(const_cast<const void*>(object));
    uint32_t base = uint32_t{gDataSegment} << 4;
    if (p < gMemory + base || p >= gMemory + base + 0x10000) {
        // Only data placed in the simulated memory has a far address.
        std::abort();
    }
    return FarPtr{static_cast<uint16_t>(p - gMemory - base), gDataSegment};
}
