#include "xirvat/control_call.h"

#include "xirvat/tick_flush.h"

namespace xirvat {

// FOSSIL-mode calls go straight to the driver from now on, so what the
// port holds goes first.  Inside another request the held characters may
// be in use: the next timer tick sends them.
inline void LeaveTranslation(XirvatState& state, PortNumber port) {
    if (HasOutputArea(state, port) && state.OutputAreas[port].PendingCount != 0 && FossilDriverFree(state)) {
        FlushOutsideRequests(state, port);
    }
}

void ControlCall(RegisterFrame& frame, XirvatState& state) { ServeControlCall<ControlCallRules>(frame, state); }

}  // namespace xirvat
