#include "xirvat/output_flush.h"

#include "common/lower_driver.h"

void ApplyFlushRule(XirvatState& state, unsigned port) {
    const PortOutputArea& area = state.OutputAreas[port];
    if ((area.PendingCount > 0 && area.IdlePolls > kIdlePollLimit) || area.PendingCount > kFlushThreshold ||
        state.PortTable[port].DataWaiting != 0x00) {
        FlushPendingOutput(state, port);
    }
}

void FlushPendingOutput(XirvatState& state, unsigned port) {
    PortOutputArea& area = state.OutputAreas[port];
    RegisterFrame& frame = state.FlushFrame;
    FarPtr buffer = FarAddressOf(area.OutBuffer);
    frame.AX = 0x1900;  // write block, no wait
    frame.CX = area.PendingCount;
    frame.ES = buffer.Segment;
    frame.DI = buffer.Offset;
    frame.DX = port;
    CallLower(frame, state.LowerDriver);
    uint16_t sent = frame.AX < area.PendingCount ? frame.AX : area.PendingCount;

    // A driver that took too little would let the next write overrun the
    // buffer: the oldest character goes out with the driver's waiting
    // transmit instead, so the wait is its own and nothing is dropped.
    while (area.PendingCount - sent > kFlushThreshold) {
        frame.AX = static_cast<uint16_t>(0x0100 | area.OutBuffer[sent]);
        frame.DX = port;
        CallLower(frame, state.LowerDriver);
        ++sent;
    }

    area.IdlePolls = 0;
    uint16_t left = area.PendingCount - sent;
    for (uint16_t i = 0; i < left; ++i) area.OutBuffer[i] = area.OutBuffer[i + sent];
    area.PendingCount = left;
}
