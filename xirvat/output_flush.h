#pragma once
#include <stdint.h>

#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// Hands the port's held characters (area is its PortOutputArea) to the
// FOSSIL driver in one block write.  What the driver does not take stays
// held, oldest first, for the next flush.
void FlushPendingOutput(XirvatState& state, PortOutputArea& area, PortNumber port);

// The batch-ending conditions on the held characters themselves, given
// how many are held: too many, or too many status polls while any are.
inline bool HeldOutputDue(const PortOutputArea& area, uint16_t held) {
    return held > kFlushThreshold || (area.IdlePolls > kIdlePollLimit && held > 0);
}

// Whether the port's held characters go out before the request: checked
// before every DigiBoard-mode request on the port.  Received data waiting
// ends a batch too.
inline bool FlushDue(const PortControlRecord& record, const PortOutputArea& area) {
    return record.DataWaiting != 0x00 || HeldOutputDue(area, area.PendingCount);
}

// Function 01h's answer: holding and shift registers empty.
constexpr uint8_t kHeldLineStatus = 0x60;

// Function 01h: the caller's AL joins the held ones, given how many are
// held (the flush rule has just left at most kFlushThreshold).  A write
// takes back one status poll.
inline void HoldCharacter(RegisterFrame& frame, PortOutputArea& area, uint16_t held) {
    area.PendingCount = static_cast<uint16_t>(held + 1);
    if (area.IdlePolls > 0) --area.IdlePolls;
    frame.AH = kHeldLineStatus;
    area.OutBuffer[held] = frame.AL;
}

}  // namespace xirvat
