#pragma once
#include <stddef.h>
#include <stdint.h>

// The register record of a software-interrupt call made by a program: every
// field is loaded before the INT and stored back after it.
struct RegisterPack {
    union { uint16_t AX; struct { uint8_t AL, AH; }; };
    union { uint16_t BX; struct { uint8_t BL, BH; }; };
    union { uint16_t CX; struct { uint8_t CL, CH; }; };
    union { uint16_t DX; struct { uint8_t DL, DH; }; };
    uint16_t BP;
    uint16_t SI;
    uint16_t DI;
    uint16_t DS;
    uint16_t ES;
    uint16_t Flags;
};

static_assert(sizeof(RegisterPack) == 20, "RegisterPack is 10 words");
static_assert(offsetof(RegisterPack, BX) == 2, "pack layout");
static_assert(offsetof(RegisterPack, DX) == 6, "pack layout");
static_assert(offsetof(RegisterPack, BP) == 8, "pack layout");
static_assert(offsetof(RegisterPack, DS) == 14, "pack layout");
static_assert(offsetof(RegisterPack, Flags) == 18, "pack layout");

// Performs INT number with every field of regs loaded, then stores every
// field back.  The trap flag is never loaded and interrupts stay enabled.
// In assembly in the DOS build (dos/startup/software_interrupt.S).
extern "C" void SoftwareInterrupt(uint8_t number, RegisterPack& regs);
