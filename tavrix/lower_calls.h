#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// Runs DigiBoard operation AH := operation with the frame's other
// registers as they stand; the driver's answer comes back into the frame.
// What the handlers need of the state: the DigiBoard driver's vector and,
// right after it, the driver's name (common/driver_layout.h).  They are
// given its address rather than the state's: read through a register, not
// 875 bytes into the state, the vector is the shorter instruction at every
// lower call.
struct __attribute__((packed)) DigiBoardLink {
    FarPtr Driver;
    char Name[kStateNameSize];
};
static_assert(kStateNameOffset == kStateLowerDriverOffset + sizeof(FarPtr), "the name follows the vector");

inline const DigiBoardLink& LinkOf(const TavrixState& state) {
    return *reinterpret_cast<const DigiBoardLink*>(reinterpret_cast<const char*>(&state) + kStateLowerDriverOffset);
}

inline void CallDigiBoard(RegisterFrame& frame, const DigiBoardLink& digiBoard, uint8_t operation) {
    frame.AH = operation;
    CallLower(frame, digiBoard.Driver);
}

// The port is the caller's DL, read from its copy of the registers, which
// no lower call changes.  The caller may pass anything in DH; the
// DigiBoard driver takes all of DX as the channel.
inline void SetChannel(Request& request) { request.Frame.DX = request.Caller.DL; }

// Read afresh on every request: other programs may write the record.
inline bool SettingsLocked(const PortControlRecord& record) { return record.SettingsLocked != 0x00; }

}  // namespace tavrix
