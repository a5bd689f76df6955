#pragma once
#include <stdint.h>

// A plain INT 21h with AX, BX, CX and DX in; AX out, and the carry flag as
// the result (true: the call failed).  DS is the program's own segment.
struct DosResult {
    uint16_t AX;
    bool Failed;
};

inline DosResult Int21(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    DosResult result;
    asm volatile("int $0x21\n\tsetc %1"
                 : "+a"(ax), "=qm"(result.Failed), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "memory", "cc");
    result.AX = ax;
    return result;
}
