#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "xirvat/control_call.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"
#include "xirvat/output_flush.h"
#include "xirvat/routes.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// An interrupt is, to the code it interrupts, like a signal handler: keep
// the compiler from moving state accesses across the depth changes.
[[gnu::always_inline]] inline void InterruptBarrier() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// A request for a port in DigiBoard mode, DX known valid, that arrived
// while another is inside the adapter.
RequestEnd ServeNestedRequest(Request& request, XirvatState& state);

// xirvat's INT 14h request: the private control call, pass-through for
// ports in FOSSIL mode and for numbers that name no port, and DigiBoard-
// style functions translated into FOSSIL calls for ports in DigiBoard mode.
// Compiled into its caller, so that the DOS entry reaches the one state at
// fixed addresses.  The routes (xirvat/routes.h) say which functions are
// held or counted before their handler runs.  A reply gives the
// caller the registers the function names, as the frame holds them, and
// every other one as the caller passed it.
[[gnu::always_inline]] inline RequestEnd RequestEntry(Request& request, XirvatState& state) {
    RegisterFrame& frame = request.Frame;
    if (frame.AX == kControlCallAX) {
        ControlCall(frame, state);
        ReturnRegisters(request, kControlCallReturns);
        return RequestEnd::Reply;
    }
    unsigned port = frame.DX;
    if (port > kHighestPort) return RequestEnd::PassThrough;
    PortControlRecord& record = state.PortTable[port];
    if (record.FossilMode != 0x00) return RequestEnd::PassThrough;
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
    // The busiest handlers called directly, their answers AX alone.
    if (OnRoute<kBusyHandlerFunctions>(function)) {
        static_assert(kBusyHandlerFunctions == 1u << 0x02, "the receive is the one busy handler");
        ReceiveCharacter(frame, state, port);
        ReturnRegisters(request, kReturnsAX);
    } else if (OnRoute<kCountedStatusFunctions>(function)) {
        // Only the outermost request's status polls count towards the
        // flush rule; the handler itself is the same for both.
        ++area.IdlePolls;
        PortStatus(frame, state, port);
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
