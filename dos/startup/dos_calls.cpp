#include "dos/dos_calls.h"

#include "dos/startup/dos_int.h"

FarPtr DosGetVector(uint8_t number) {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x3500 | number))
                 : "memory");
    return FarPtr{bx, es};
}

void DosSetVector(uint8_t number, FarPtr handler) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(uint16_t(0x2500 | number)), "r"(handler.Segment), "d"(handler.Offset)
                 : "memory");
}

uint16_t DosVersion() {
    uint16_t ax = 0x3000, bx = 0, cx = 0;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+c"(cx) : : "memory");
    return static_cast<uint16_t>((ax & 0xFF) << 8 | ax >> 8);
}

FarPtr DosInDosAddress() {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x3400))
                 : "memory");
    return FarPtr{bx, es};
}

FarPtr DosGetDta() {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x2F00))
                 : "memory");
    return FarPtr{bx, es};
}

void DosSetDta(FarPtr dta) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(uint16_t(0x1A00)), "r"(dta.Segment), "d"(dta.Offset)
                 : "memory");
}

uint16_t DosGetPsp() {
    uint16_t bx;
    asm volatile("int $0x21" : "=b"(bx) : "a"(uint16_t(0x5100)) : "memory");
    return bx;
}

void DosSetPsp(uint16_t psp) { Int21(0x5000, psp); }

uint8_t DosGetBreakCheck() {
    uint16_t dx = 0;
    asm volatile("int $0x21" : "+d"(dx) : "a"(uint16_t(0x3300)) : "memory");
    return static_cast<uint8_t>(dx);
}

void DosSetBreakCheck(uint8_t on) { Int21(0x3301, 0, 0, on); }

void DosKeepResident(uint8_t exitCode, uint16_t paragraphs) { Int21(uint16_t(0x3100 | exitCode), 0, 0, paragraphs); }

void DosCloseHandle(uint16_t handle) { Int21(0x3E00, handle); }

void DosFreeMemory(uint16_t segment) {
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(uint16_t(0x4900)), "r"(segment)
                 : "memory", "cc");
}

void EmsReleaseHandle(uint16_t handle) {
    uint16_t ax = 0x4500;
    asm volatile("int $0x67" : "+a"(ax) : "d"(handle) : "memory");
}
