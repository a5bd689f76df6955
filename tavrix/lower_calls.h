#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// Runs DigiBoard operation AH := operation with the frame's other
// registers as they stand; the driver's answer comes back into the frame.
inline void CallDigiBoard(RegisterFrame& frame, const TavrixState& state, uint8_t operation) {
    frame.AH = operation;
    CallLower(frame, state.LowerDriver);
}

// The caller may pass anything in DH; the DigiBoard driver takes all of DX
// as the channel.
inline void SetChannel(RegisterFrame& frame, PortNumber port) { frame.DX = port; }

// Read afresh on every request: other programs may write the record.
inline bool SettingsLocked(const TavrixState& state, PortNumber port) {
    return state.PortTable[port].SettingsLocked != 0x00;
}

}  // namespace tavrix
