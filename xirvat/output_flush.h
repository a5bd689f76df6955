#pragma once
#include <stdint.h>

#include "xirvat/xirvat_state.h"

// Flushes the port's held characters when one of the batch-ending
// conditions holds; run before every DigiBoard-mode request on the port.
void ApplyFlushRule(XirvatState& state, unsigned port);

// Hands the port's held characters (area is its PortOutputArea) to the
// FOSSIL driver in one block write.  What the driver does not take stays
// held, oldest first, for the next flush.
void FlushPendingOutput(XirvatState& state, PortOutputArea& area, unsigned port);
