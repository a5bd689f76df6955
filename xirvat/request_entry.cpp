#include "xirvat/request_entry.h"

#include "xirvat/digiboard_functions.h"

namespace xirvat {

namespace {
// Functions that a request arriving while another is inside the adapter is
// refused: 01h (the interrupted request may be changing the held
// characters), 07h (BreakStartTicks, and a break wait inside an interrupt
// handler may never see the clock move), 0Ah and 12h (the info buffer).
constexpr uint32_t kRefusedWhenNested = 1ul << 0x01 | 1ul << 0x07 | 1ul << 0x0A | 1ul << 0x12;

bool RefusedWhenNested(uint8_t function) { return function < 32 && (kRefusedWhenNested >> function & 1); }
}  // namespace

// Only the outermost request flushes: a nested one could send the same
// characters as a flush it interrupted, or overwrite FlushFrame.  Nor does
// a nested status poll count towards the flush rule: the request it
// interrupted may be half-way through changing the count.
RequestEnd ServeNestedRequest(Request& request, XirvatState& state) {
    RegisterFrame& frame = request.Frame;
    if (RefusedWhenNested(frame.AH)) {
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
