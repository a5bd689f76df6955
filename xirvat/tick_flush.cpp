#include "xirvat/tick_flush.h"

namespace xirvat {

void ServeTimerTick(XirvatState& state) {
    for (unsigned port = 0; port < kPortCount; ++port) {
        uint16_t held = state.OutputAreas[port].PendingCount;
        // A count that moved, even back to the same value after a flush,
        // only ever sends characters early.
        if (held != 0 && held == state.CountAtLastTick[port]) {
            FlushOutsideRequests(state, port);
            held = state.OutputAreas[port].PendingCount;
        }
        state.CountAtLastTick[port] = static_cast<uint8_t>(held);
    }
}

}  // namespace xirvat
