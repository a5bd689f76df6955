#include "xirvat/request_entry.h"

#include "xirvat/digiboard_functions.h"

namespace xirvat {

// Only the outermost request flushes: a nested one could send the same
// characters as a flush it interrupted, or overwrite FlushFrame.  Nor does
// a nested status poll count towards the flush rule: the request it
// interrupted may be half-way through changing the count.
RequestEnd ServeNestedRequest(Request& request, XirvatState& state) {
    RegisterFrame& frame = request.Frame;
    if (InRouteMask(kRefusedWhenNestedFunctions, frame.AH)) {
        frame.AX = 0xFFFF;
        ReturnRegisters(request, kReturnsAX);
        return RequestEnd::Reply;
    }
    // Requests nested inside this one leave the depth as they found it.
    volatile uint8_t& depth = state.RequestDepth;
    uint8_t outerDepth = depth;
    depth = outerDepth + 1;
    InterruptBarrier();
    ServeDigiBoardFunction(request, state, frame.DX);
    InterruptBarrier();
    depth = outerDepth;
    return RequestEnd::Reply;
}

}  // namespace xirvat
