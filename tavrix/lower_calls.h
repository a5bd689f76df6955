#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// Runs DigiBoard operation AH := operation with the frame's other
// registers as they stand; the driver's answer comes back into the frame.
inline void CallDigiBoard(RegisterFrame& frame, const TavrixState& state, uint8_t operation) {
    frame.AH = operation;
    CallLower(frame, state.LowerDriver);
}

// The port is the caller's DL, read from its copy of the registers, which
// no lower call changes.  The caller may pass anything in DH; the
// DigiBoard driver takes all of DX as the channel.
inline void SetChannel(Request& request) { request.Frame.DX = request.Caller.DL; }

// Read afresh on every request: other programs may write the record.
inline bool SettingsLocked(const PortControlRecord& record) { return record.SettingsLocked != 0x00; }

}  // namespace tavrix
