// DOS side of dos_calls.h: the shared DOS calls under their start-up
// names, and those only start-up makes.
#include "dos/dos_calls.h"

#define DOS_SERVICE(name) Dos##name
#include "dos/dos_services.inc"

#include "dos/startup/dos_int.h"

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

void DosKeepResident(uint8_t exitCode, uint16_t paragraphs) { Int21(uint16_t(0x3100 | exitCode), 0, 0, paragraphs); }
