// DOS side of resident_dos.h.  Kept apart from dos/startup/dos_calls.cpp
// because a program that can unload itself or run pop-ups needs these in
// its resident image.
#include "resident/resident_dos.h"

namespace {

// The calls that answer with a far address in ES:BX.
FarPtr EsBxCall(uint16_t ax) {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es" : "=r"(es), "=b"(bx) : "a"(ax) : "memory");
    return FarPtr{bx, es};
}

// The calls that take a far address in DS:DX.
void DsDxCall(uint16_t ax, FarPtr p) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(ax), "r"(p.Segment), "d"(p.Offset)
                 : "memory");
}

}  // namespace

FarPtr ResidentGetVector(uint8_t number) { return EsBxCall(static_cast<uint16_t>(0x3500 | number)); }

bool ResidentVectorIs(uint8_t number, FarPtr handler) { return ResidentGetVector(number) == handler; }

void ResidentSetVector(uint8_t number, FarPtr handler) { DsDxCall(static_cast<uint16_t>(0x2500 | number), handler); }

void ResidentCloseHandle(uint16_t handle) {
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory", "cc");
}

void ResidentFreeMemory(uint16_t segment) {
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es" : "+a"(ax) : "r"(segment) : "memory", "cc");
}

void ResidentEmsRelease(uint16_t handle) {
    uint16_t ax = 0x4500;
    asm volatile("int $0x67" : "+a"(ax) : "d"(handle) : "memory", "cc");
}

FarPtr ResidentGetDta() { return EsBxCall(0x2F00); }

void ResidentSetDta(FarPtr dta) { DsDxCall(0x1A00, dta); }

uint16_t ResidentGetPsp() {
    uint16_t bx;
    asm volatile("int $0x21" : "=b"(bx) : "a"(uint16_t{0x5100}) : "memory");
    return bx;
}

void ResidentSetPsp(uint16_t psp) { asm volatile("int $0x21" : : "a"(uint16_t{0x5000}), "b"(psp) : "memory"); }

uint8_t ResidentGetBreakCheck() {
    uint16_t ax = 0x3300, dx;
    asm volatile("int $0x21" : "+a"(ax), "=d"(dx) : : "memory");
    return static_cast<uint8_t>(dx);
}

void ResidentSetBreakCheck(uint8_t on) {
    uint16_t ax = 0x3301;
    asm volatile("int $0x21" : "+a"(ax) : "d"(uint16_t{on}) : "memory");
}
