#include "xirvat/request_entry.h"

#include "common/request_start.h"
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

RequestEnd RequestEntry(Request& request, XirvatState& state) {
    RequestEnd end;
    PortControlRecord* translated = TranslatedRecord<ControlCallRules>(request, state, end);
    if (translated == nullptr) return end;
    RegisterFrame& frame = request.Frame;
    PortControlRecord& record = *translated;
    PortNumber port = frame.DX;
    volatile uint8_t& depth = state.RequestDepth;
    if (depth != 0) return ServeNestedRequest(request, state);

    // The outermost request: from here on a request from an interrupt
    // handler neither flushes nor holds while this one changes the held
    // characters.
    depth = 1;
    InterruptBarrier();
    PortOutputArea& area = state.OutputAreas[port];
    if (FlushDue(record, area)) FlushPendingOutput(state, area, port);
    unsigned function = frame.AH;
    // The busiest handlers called directly, their answers AX alone.  The
    // status poll first: a lower driver that always has data waiting sends
    // every poll here, where the receive pays a lower call more anyway.
    if (OnRoute<kCountedStatusFunctions>(function)) {
        // Only the outermost request's status polls count towards the
        // flush rule; the handler itself is the same for both.
        ++area.IdlePolls;
        PortStatus(frame, state, port);
        ReturnRegisters(request, kReturnsAX);
    } else if (OnRoute<kBusyHandlerFunctions>(function)) {
        static_assert(kBusyHandlerFunctions == 1u << 0x02, "the receive is the one busy handler");
        ReceiveCharacter(frame, state, port);
        ReturnRegisters(request, kReturnsAX);
    } else if (OnRoute<kHeldFunctions>(function)) {
        HoldCharacter(frame, area, area.PendingCount);
        ReturnRegisters(request, kReturnsAH);
    } else {
        ServeDigiBoardFunction(request, state, port);
    }
    InterruptBarrier();
    depth = 0;
    return RequestEnd::Reply;
}

}  // namespace xirvat
