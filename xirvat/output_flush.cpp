#include "xirvat/output_flush.h"

#include "xirvat/lower_calls.h"

namespace xirvat {

void FlushPendingOutput(XirvatState& state, PortOutputArea& area, unsigned port) {
    uint8_t* held = area.OutBuffer;
    RegisterFrame& frame = state.FlushFrame;
    frame.CX = area.PendingCount;
    SetFarAddress(frame, held, frame.DI);
    frame.DX = port;
    CallFossil(frame, state, 0x1900);  // write block, no wait
    // Requests nested in the lower calls never change the held characters
    // (only the outermost request flushes or holds more), so the count is
    // the one just offered.
    uint16_t sent = frame.AX < area.PendingCount ? frame.AX : area.PendingCount;

    // What the driver did not take stays held.  The rule flushes from 241
    // held on and a write adds one after it, so more than 240 left here
    // would let writes outgrow the buffer: those go one by one with the
    // driver's waiting transmit, so the wait is its own and none is dropped.
    while (static_cast<uint16_t>(area.PendingCount - sent) > kFlushThreshold) {
        frame.DX = port;
        CallFossil(frame, state, static_cast<uint16_t>(0x0100 | held[sent++]));
    }

    uint16_t left = area.PendingCount - sent;
    for (uint16_t i = 0; i < left; ++i) held[i] = held[i + sent];
    area.PendingCount = left;
    area.IdlePolls = 0;
}

}  // namespace xirvat
