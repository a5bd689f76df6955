#pragma once
#include <stddef.h>
#include <stdint.h>

// The caller's registers as an interrupt entry saves them on the caller's
// stack, lowest address first: BP, ES, DS, DI, SI, DX, CX, BX, AX, then the
// IP, CS and Flags that the INT instruction pushed.  Handlers read the
// request from it and write the reply into it; the general registers can be
// reached as words or byte halves.
struct RegisterFrame {
    uint16_t BP;
    uint16_t ES;
    uint16_t DS;
    uint16_t DI;
    uint16_t SI;
    union { uint16_t DX; struct { uint8_t DL, DH; }; };
    union { uint16_t CX; struct { uint8_t CL, CH; }; };
    union { uint16_t BX; struct { uint8_t BL, BH; }; };
    union { uint16_t AX; struct { uint8_t AL, AH; }; };
    uint16_t IP;
    uint16_t CS;
    uint16_t Flags;
};

static_assert(sizeof(RegisterFrame) == 24, "RegisterFrame is 12 words");
static_assert(offsetof(RegisterFrame, BP) == 0, "frame layout");
static_assert(offsetof(RegisterFrame, ES) == 2, "frame layout");
static_assert(offsetof(RegisterFrame, DS) == 4, "frame layout");
static_assert(offsetof(RegisterFrame, DI) == 6, "frame layout");
static_assert(offsetof(RegisterFrame, SI) == 8, "frame layout");
static_assert(offsetof(RegisterFrame, DX) == 10, "frame layout");
static_assert(offsetof(RegisterFrame, DH) == 11, "frame layout");
static_assert(offsetof(RegisterFrame, CX) == 12, "frame layout");
static_assert(offsetof(RegisterFrame, BX) == 14, "frame layout");
static_assert(offsetof(RegisterFrame, AX) == 16, "frame layout");
static_assert(offsetof(RegisterFrame, AH) == 17, "frame layout");
static_assert(offsetof(RegisterFrame, IP) == 18, "frame layout");
static_assert(offsetof(RegisterFrame, CS) == 20, "frame layout");
static_assert(offsetof(RegisterFrame, Flags) == 22, "frame layout");

// x86 flag bits as they sit in a saved Flags word.
constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kParityFlag = 0x0004;
constexpr uint16_t kAuxCarryFlag = 0x0010;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint16_t kSignFlag = 0x0080;
constexpr uint16_t kTrapFlag = 0x0100;
constexpr uint16_t kInterruptFlag = 0x0200;
constexpr uint16_t kDirectionFlag = 0x0400;
constexpr uint16_t kOverflowFlag = 0x0800;

// The part of Flags that a call on a lower handler may change in a frame:
// carry, parity, auxiliary carry, zero and sign.
constexpr uint16_t kArithmeticFlagsLow = 0x00FF;
