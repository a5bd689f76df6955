#pragma once
#include <stdint.h>

#include "xirvat/xirvat_state.h"

namespace xirvat {

// Hands the port's held characters (area is its PortOutputArea) to the
// FOSSIL driver in one block write.  What the driver does not take stays
// held, oldest first, for the next flush.
void FlushPendingOutput(XirvatState& state, PortOutputArea& area, unsigned port);

// Flushes the port's held characters when one of the batch-ending
// conditions holds; run before every DigiBoard-mode request on the port.
// Compiled into the entry, its one caller, which has the state and the
// port in registers already.
[[gnu::always_inline]] inline void ApplyFlushRule(XirvatState& state, unsigned port) {
    PortOutputArea& area = state.OutputAreas[port];
    if (state.PortTable[port].DataWaiting != 0x00 || (area.PendingCount > 0 && area.IdlePolls > kIdlePollLimit) ||
        area.PendingCount > kFlushThreshold) {
        FlushPendingOutput(state, area, port);
    }
}

}  // namespace xirvat
