#pragma once
#include "xirvat/output_flush.h"
#include "xirvat/request_entry.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// A timer tick that found no INT 14h call inside the adapter or the FOSSIL
// driver: every port that already held characters at the tick before
// hands them to the FOSSIL driver, so none waits more than two ticks,
// whatever the program does next, even one that goes on writing slowly.
// What the driver does not take goes again at the next tick.
void ServeTimerTick(XirvatState& state);

// Sends what the port holds from outside any request (a tick's work, a
// control call), marked as a request in progress so that requests nested
// in the block write neither hold nor flush meanwhile.  Compiled into its
// callers: a frame less on the private stack.
[[gnu::always_inline]] inline void FlushOutsideRequests(XirvatState& state, PortNumber port) {
    volatile uint8_t& depth = state.RequestDepth;
    depth = 1;
    InterruptBarrier();
    FlushPendingOutput(state, state.OutputAreas[port], port);
    InterruptBarrier();
    depth = 0;
}

// Whether the adapter may enter the FOSSIL driver from inside a control
// call: no other request in progress and no call passed through still in
// the driver.
inline bool FossilDriverFree(const XirvatState& state) {
    return state.RequestDepth == 0 && state.PassThroughsInside == 0;
}

}  // namespace xirvat
