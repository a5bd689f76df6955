// DOS side of resident_dos.h.  Kept apart from dos/startup/dos_calls.cpp
// because these stay in the resident image.
#include "resident/resident_dos.h"

FarPtr ResidentGetVector(uint8_t number) {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x3500 | number))
                 : "memory");
    return FarPtr{bx, es};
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

void WriteCodeByte(FarPtr address, uint8_t value) {
    asm volatile("pushfw\n\tcli\n\tmovw %w0, %%fs\n\tmovb %1, %%fs:(%2)\n\tpopfw"
                 :
                 : "r"(address.Segment), "q"(value), "r"(uint32_t{address.Offset})
                 : "memory");
}
