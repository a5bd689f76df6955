#include "xirvat/output_flush.h"

#include "xirvat/lower_calls.h"

namespace xirvat {

void FlushPendingOutput(XirvatState& state, PortOutputArea& area, PortNumber port) {
    RegisterFrame& frame = state.FlushFrame;
    uint16_t offered = area.PendingCount;
    // The held characters open the port's area, and the areas lie end to
    // end from the address kept at installation.
    FarPtr held = FarAdvance(state.OutputAreasAddress, static_cast<uint16_t>(port * sizeof(PortOutputArea)));
    frame.ES = held.Segment;
    frame.DI = held.Offset;
    frame.CX = offered;
    frame.DX = port;
    CallFossil(frame, state, FossilAX(kFossilWriteBlock));
    area.IdlePolls = 0;
    // Received data waiting flushes with nothing held: that write is all.
    if (offered == 0) return;

    // Requests nested in the lower calls never change the held characters
    // (only the outermost request flushes or holds more), so the count is
    // the one just offered.
    uint8_t* bytes = area.OutBuffer;
    uint16_t sent = frame.AX < area.PendingCount ? frame.AX : area.PendingCount;

    // What the driver did not take stays held.  The rule flushes from 241
    // held on and a write adds one after it, so more than 240 left here
    // would let writes outgrow the buffer: those go one by one with the
    // driver's waiting transmit, so the wait is its own and none is dropped.
    while (static_cast<uint16_t>(area.PendingCount - sent) > kFlushThreshold) {
        frame.DX = port;
        CallFossil(frame, state, FossilAX(kFossilSend, bytes[sent++]));
    }

    uint16_t left = area.PendingCount - sent;
    for (uint16_t i = 0; i < left; ++i) bytes[i] = bytes[i + sent];
    area.PendingCount = left;
}

}  // namespace xirvat
