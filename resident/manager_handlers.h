#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// The far address of the interrupt handler that the resident manager puts
// in one of its slots (1 to 11).  In DOS these are the handlers of
// resident/handlers.S; a host build gives distinct made-up addresses.
FarPtr ManagerHandlerFor(uint8_t slot);

extern "C" {
// The handlers themselves, entered only by interrupts.
void Int05Wrapper();
void TimerHandler();
void KeyboardHandler();
void Int10Wrapper();
void Int13Wrapper();
void Int14Wrapper();
void KeyboardServiceHandler();
void Int17Wrapper();
void Int25Wrapper();
void Int26Wrapper();
void IdleHandler();
}
