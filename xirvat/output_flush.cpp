#include "xirvat/output_flush.h"

#include "xirvat/lower_calls.h"

void ApplyFlushRule(XirvatState& state, unsigned port) {
    const PortOutputArea& area = state.OutputAreas[port];
    if ((area.PendingCount > 0 && area.IdlePolls > kIdlePollLimit) || area.PendingCount > kFlushThreshold ||
        state.PortTable[port].DataWaiting != 0x00) {
        FlushPendingOutput(state, port);
    }
}

void FlushPendingOutput(XirvatState& state, unsigned port) {
    uint8_t* held = state.OutputAreas[port].OutBuffer;
    uint16_t count = state.OutputAreas[port].PendingCount;
    RegisterFrame& frame = state.FlushFrame;
    FarPtr buffer = FarAddressOf(held);
    frame.CX = count;
    frame.ES = buffer.Segment;
    frame.DI = buffer.Offset;
    frame.DX = port;
    CallFossil(state, frame, 0x1900);  // write block, no wait
    uint16_t sent = frame.AX < count ? frame.AX : count;

    // What the driver did not take stays held.  The rule flushes from 241
    // held on and a write adds one after it, so more than 240 left here
    // would let writes outgrow the buffer: those go one by one with the
    // driver's waiting transmit, so the wait is its own and none is dropped.
    while (count - sent > kFlushThreshold) {
        frame.DX = port;
        CallFossil(state, frame, static_cast<uint16_t>(0x0100 | held[sent++]));
    }

    count -= sent;
    for (uint16_t i = 0; i < count; ++i) held[i] = held[i + sent];
    state.OutputAreas[port].PendingCount = count;
    state.OutputAreas[port].IdlePolls = 0;
}
