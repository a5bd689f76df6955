#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "xirvat/control_call.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"
#include "xirvat/output_flush.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// An interrupt is, to the code it interrupts, like a signal handler: keep
// the compiler from moving state accesses across the depth changes.
[[gnu::always_inline]] inline void InterruptBarrier() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// A request for a port in DigiBoard mode, DX known valid, that arrived
// while another is inside the adapter.
RequestEnd ServeNestedRequest(RegisterFrame& frame, XirvatState& state);

// xirvat's INT 14h request: the private control call, pass-through for
// ports in FOSSIL mode and for numbers that name no port, and DigiBoard-
// style functions translated into FOSSIL calls for ports in DigiBoard mode.
// Compiled into its caller, so that the DOS entry reaches the one state at
// fixed addresses; the busiest functions, 01h (one request per character
// sent), 02h and 03h, are answered before the table.
[[gnu::always_inline]] inline RequestEnd RequestEntry(RegisterFrame& frame, XirvatState& state) {
    if (frame.AX == kControlCallAX) return ControlCall(frame, state);
    unsigned port = frame.DX;
    if (port > kHighestPort) return RequestEnd::PassThrough;
    PortControlRecord& record = state.PortTable[port];
    if (record.FossilMode != 0x00) return RequestEnd::PassThrough;
    volatile uint8_t& depth = state.RequestDepth;
    if (depth != 0) return ServeNestedRequest(frame, state);

    // The outermost request: from here on a request from an interrupt
    // handler neither flushes nor holds while this one changes the held
    // characters.
    depth = 1;
    InterruptBarrier();
    PortOutputArea& area = state.OutputAreas[port];
    if (FlushDue(record, area)) FlushPendingOutput(state, area, port);
    RequestEnd end = RequestEnd::Reply;
    uint8_t function = frame.AH;
    if (function == 0x01) {
        HoldCharacter(frame, area, area.PendingCount);
    } else if (function == 0x03) {
        // Status polls count towards the flush rule.
        ++area.IdlePolls;
        CallFossilAsPassed(frame, state);
        RecordDataWaiting(record, frame.AH);
    } else if (function == 0x02) {
        ReceiveCharacter(frame, state, port);
    } else {
        end = ServeDigiBoardFunction(frame, state, port);
    }
    InterruptBarrier();
    depth = 0;
    return end;
}

}  // namespace xirvat
