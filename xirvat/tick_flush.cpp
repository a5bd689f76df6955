#include "xirvat/tick_flush.h"

namespace xirvat {

void ServeTimerTick(XirvatState& state) {
    // A port without an area never holds characters, and its area is not
    // kept resident.
    for (PortNumber port = 0; HasOutputArea(state, port); ++port) {
        uint16_t held = state.OutputAreas[port].PendingCount;
        // Characters held at the tick before have waited a whole tick: they
        // go now, also while the program goes on writing now and then, so
        // that none waits more than two.  A flush between the ticks only
        // makes the next characters go early.
        if (held != 0 && state.HeldAtLastTick[port] != 0) {
            FlushOutsideRequests(state, port);
            held = state.OutputAreas[port].PendingCount;
        }
        state.HeldAtLastTick[port] = held != 0;
    }
}

}  // namespace xirvat
