#pragma once
#include <stdint.h>

// The simulated tick count at 0040:006C.  Every BiosTickCount() call
// returns the current count and then adds the step, so a wait loop ends.
void SimSetTickCount(uint32_t ticks);
void SimSetTickStep(uint32_t stepPerRead);  // 1 after a reset
uint32_t SimTickReads();
