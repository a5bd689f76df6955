#include "xirvat/request_entry.h"

#include "xirvat/control_call.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/output_flush.h"

namespace xirvat {

namespace {
// An interrupt is, to the code it interrupts, like a signal handler: keep
// the compiler from moving state accesses across the depth changes.
inline void InterruptBarrier() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// Functions that a request arriving while another is inside the adapter is
// refused: 01h (the interrupted request may be changing the held
// characters), 07h (BreakStartTicks, and a break wait inside an interrupt
// handler may never see the clock move), 0Ah and 12h (the info buffer).
constexpr uint32_t kRefusedWhenNested = 1ul << 0x01 | 1ul << 0x07 | 1ul << 0x0A | 1ul << 0x12;

bool RefusedWhenNested(uint8_t function) { return function < 32 && (kRefusedWhenNested >> function & 1); }
}  // namespace

RequestEnd RequestEntry(RegisterFrame& frame, XirvatState& state) {
    if (frame.AX == kControlCallAX) {
        ControlCall(frame, state);
        return RequestEnd::Reply;
    }
    uint16_t port = frame.DX;
    if (port > kHighestPort || state.PortTable[port].FossilMode != 0x00) return RequestEnd::PassThrough;

    // Requests nested inside this one leave the depth as they found it, so
    // one read serves the decisions below.
    volatile uint8_t& depth = state.RequestDepth;
    uint8_t outerDepth = depth;
    if (outerDepth != 0 && RefusedWhenNested(frame.AH)) {
        frame.AX = 0xFFFF;
        return RequestEnd::Reply;
    }
    depth = outerDepth + 1;
    InterruptBarrier();
    // Only the outermost request flushes: a nested one could send the same
    // characters as a flush it interrupted, or overwrite FlushFrame.
    if (outerDepth == 0) {
        ApplyFlushRule(state, port);
        // Status polls count towards the flush rule.  A nested poll leaves
        // the count alone: the request it interrupted may be half-way
        // through changing it.
        if (frame.AH == 0x03) ++state.OutputAreas[port].IdlePolls;
    }
    RequestEnd end = ServeDigiBoardFunction(frame, state, port);
    InterruptBarrier();
    --depth;
    return end;
}

}  // namespace xirvat
