#include "xirvat/tick_flush.h"

#include "xirvat/output_flush.h"
#include "xirvat/request_entry.h"

namespace xirvat {

void ServeTimerTick(XirvatState& state) {
    // Requests that interrupt handlers make during the block writes find
    // the held characters in use, as inside any other request.
    volatile uint8_t& depth = state.RequestDepth;
    depth = 1;
    InterruptBarrier();
    for (unsigned port = 0; port < kPortCount; ++port) {
        PortOutputArea& area = state.OutputAreas[port];
        uint16_t held = area.PendingCount;
        // A count that moved, even back to the same value after a flush,
        // only ever sends characters early.
        if (held != 0 && held == state.CountAtLastTick[port]) {
            FlushPendingOutput(state, area, port);
            held = area.PendingCount;
        }
        state.CountAtLastTick[port] = static_cast<uint8_t>(held);
    }
    InterruptBarrier();
    depth = 0;
}

}  // namespace xirvat
