#include "xirvat/output_flush.h"

#include "xirvat/lower_calls.h"

namespace xirvat {

namespace {

// A FOSSIL call for the port on the flush's own frame, so that the
// caller's frame stays untouched.
__attribute__((noinline)) void CallForFlush(uint16_t ax, XirvatState& state, PortNumber port) {
    RegisterFrame& frame = state.FlushFrame;
    frame.DX = port;
    frame.AX = ax;
    CallFossilAsPassed(frame, state);
}

// The block write of count characters from the start of the port's area.
// Out of line, and ending in the lower call: received data waiting makes
// every request flush, mostly with nothing held, and that flush is this
// and no more.
__attribute__((noinline)) void OfferHeld(XirvatState& state, uint16_t count, PortNumber port) {
    RegisterFrame& frame = state.FlushFrame;
    frame.CX = count;
    // The held characters open the port's area, and the areas lie end to
    // end from the address kept at installation.
    FarPtr held = FarAdvance(state.OutputAreasAddress, static_cast<uint16_t>(port * sizeof(PortOutputArea)));
    frame.DI = held.Offset;
    frame.ES = held.Segment;
    CallForFlush(FossilAX(kFossilWriteBlock), state, port);
}

// The flush of characters held: what the driver does not take stays held.
__attribute__((noinline)) void SendHeld(XirvatState& state, PortOutputArea& area, PortNumber port) {
    RegisterFrame& frame = state.FlushFrame;
    OfferHeld(state, area.PendingCount, port);

    // Requests nested in the lower calls never change the held characters
    // (only the outermost request flushes or holds more), so the count is
    // the one just offered.
    uint8_t* bytes = area.OutBuffer;
    uint16_t sent = frame.AX < area.PendingCount ? frame.AX : area.PendingCount;

    // The rule flushes from 241 held on and a write adds one after it, so
    // more than 240 left here would let writes outgrow the buffer: those
    // go one by one with the driver's waiting transmit, so the wait is its
    // own and none is dropped.
    while (static_cast<uint16_t>(area.PendingCount - sent) > kFlushThreshold) {
        CallForFlush(FossilAX(kFossilSend, bytes[sent++]), state, port);
    }

    uint16_t left = area.PendingCount - sent;
    for (uint16_t i = 0; i < left; ++i) bytes[i] = bytes[i + sent];
    area.PendingCount = left;
}

}  // namespace

void FlushPendingOutput(XirvatState& state, PortOutputArea& area, PortNumber port) {
    // Nothing changes the count of polls during the block write: only the
    // outermost request counts them, and the flush is part of it.
    area.IdlePolls = 0;
    // Received data waiting flushes with nothing held: that write is all.
    if (area.PendingCount == 0) return OfferHeld(state, 0, port);
    SendHeld(state, area, port);
}

}  // namespace xirvat
