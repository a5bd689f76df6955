#pragma once
#include <stddef.h>
#include <stdint.h>

// The registers of one call, in or out, lowest address first: the eight
// 32-bit registers in the order PUSHAD leaves them (EDI, ESI, EBP, ESP,
// EBX, EDX, ECX, EAX), then ES and DS.  One POPAD and two POPs load them,
// two PUSHes and one PUSHAD store them (dos/register_record.inc), so the
// same layout serves the request entry's frame, the copy of the caller's
// registers kept for the reply, the lower call and the software
// interrupts that programs make.  The general registers can be reached as
// words or byte halves; the high halves ride along.
#define REGISTER_RECORD_FIELDS                             \
    uint16_t DI;                                           \
    uint16_t HighDI;                                       \
    uint16_t SI;                                           \
    uint16_t HighSI;                                       \
    uint16_t BP;                                           \
    uint16_t HighBP;                                       \
    uint16_t SavedSP; /* what PUSHAD stores for ESP; POPAD skips it */ \
    uint16_t HighSP;                                       \
    union { uint16_t BX; struct { uint8_t BL, BH; }; };    \
    uint16_t HighBX;                                       \
    union { uint16_t DX; struct { uint8_t DL, DH; }; };    \
    uint16_t HighDX;                                       \
    union { uint16_t CX; struct { uint8_t CL, CH; }; };    \
    uint16_t HighCX;                                       \
    union { uint16_t AX; struct { uint8_t AL, AH; }; };    \
    uint16_t HighAX;                                       \
    uint16_t ES;                                           \
    uint16_t DS

// A call's registers with the Flags below them: the request entry's frame
// (the Flags of the INT, then the caller's registers), and the record of a
// software interrupt or a lower call.  Handlers read the request from the
// low halves and write the reply there; a request's high halves belong to
// the caller.  A lower call loads every register, high halves included,
// and stores every register the lower driver returns, never the Flags.
struct RegisterFrame {
    uint16_t Flags;
    REGISTER_RECORD_FIELDS;
};

static_assert(sizeof(RegisterFrame) == 38, "RegisterFrame is the Flags, PUSHAD's 32 bytes, ES and DS");
static_assert(offsetof(RegisterFrame, Flags) == 0, "frame layout");
static_assert(offsetof(RegisterFrame, DI) == 2, "frame layout");
static_assert(offsetof(RegisterFrame, SI) == 6, "frame layout");
static_assert(offsetof(RegisterFrame, BP) == 10, "frame layout");
static_assert(offsetof(RegisterFrame, BX) == 18, "frame layout");
static_assert(offsetof(RegisterFrame, DX) == 22, "frame layout");
static_assert(offsetof(RegisterFrame, DH) == 23, "frame layout");
static_assert(offsetof(RegisterFrame, CX) == 26, "frame layout");
static_assert(offsetof(RegisterFrame, AX) == 30, "frame layout");
static_assert(offsetof(RegisterFrame, AH) == 31, "frame layout");
static_assert(offsetof(RegisterFrame, ES) == 34, "frame layout");
static_assert(offsetof(RegisterFrame, DS) == 36, "frame layout");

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

// The part of a frame's Flags that a call on a lower handler is given:
// carry, parity, auxiliary carry, zero and sign.
constexpr uint16_t kArithmeticFlagsLow = 0x00FF;
