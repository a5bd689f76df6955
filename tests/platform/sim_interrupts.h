#pragma once
#include <functional>

#include "common/far_memory.h"
#include "common/software_interrupt.h"

// Host stand-ins for the two ways code reaches other interrupt handlers:
// SoftwareInterrupt(n, regs) goes to the handler set for n, and
// CallLower(frame, vector) to the lower driver set for that vector.

using SimInterruptHandler = std::function<void(RegisterFrame&)>;
void SimSetInterruptHandler(uint8_t number, SimInterruptHandler handler);  // empty: leaves the registers unchanged
void SimClearInterruptHandlers();

// A lower driver answers a frame in place, with every register and the
// flags as an INT handler would leave them.
using SimLowerDriver = std::function<void(RegisterFrame&)>;
void SimSetLowerDriver(FarPtr vector, SimLowerDriver driver);
void SimClearLowerDrivers();

// What PassThrough does on the host: the lower driver answers the frame
// itself, and all it leaves (flags included) is the reply.
void SimPassThrough(RegisterFrame& frame, FarPtr vector);

