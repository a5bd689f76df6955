// DOS side of resident_dos.h.  Kept apart from dos/startup/dos_calls.cpp
// because these stay in the resident image.
#include "resident/resident_dos.h"

bool ResidentVectorIs(uint8_t number, FarPtr handler) {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x3500 | number))
                 : "memory");
    return bx == handler.Offset && es == handler.Segment;
}

void ResidentSetVector(uint8_t number, FarPtr handler) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(uint16_t(0x2500 | number)), "r"(handler.Segment), "d"(handler.Offset)
                 : "memory");
}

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
