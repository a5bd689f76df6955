#pragma once
#include <stdint.h>

#include "common/register_frame.h"

// Performs INT number with every register of regs loaded, high halves
// included, then stores every register and the flags back.  The trap flag
// is never loaded and interrupts stay enabled.  In assembly in the DOS
// build (dos/startup/software_interrupt.S).
extern "C" void SoftwareInterrupt(uint8_t number, RegisterFrame& regs);
