#pragma once
#include "common/control_call.h"
#include "common/register_frame.h"
#include "xirvat/lower_calls.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// The control call (common/control_call.h) for the port named by the
// whole of DX: xirvat translates the DigiBoard interface, and FOSSIL LOCK
// (03h) passes calls through as 01h does.
struct ControlCallRules {
    using State = XirvatState;
    static constexpr uint8_t kTranslatedInterface = 0x00;
    static constexpr uint8_t kTranslationMode = 0x00;
    static constexpr uint8_t kPassThroughMode = 0x01;
    static constexpr bool kLockedPassThroughIsCommand = true;
    static PortNumber Port(const RegisterFrame& frame) { return frame.DX; }
    // One copy of the far address for every reply that hands one out
    // (lower_calls.h).
    static void SetRecordAddress(RegisterFrame& frame, const PortControlRecord& record) {
        SetFarAddress(frame, &record, frame.BX);
    }
};

// DigiBoard mode holds characters in the port's area, which PORTS=n may
// have left out of the resident part: such a port stays in FOSSIL mode.
inline bool MayTranslate(const XirvatState& state, PortNumber port) { return HasOutputArea(state, port); }

// From the first control call on every pass-through is counted until it
// returns, so that a timer tick can tell when the FOSSIL driver is free.
inline void NoteControlCall(XirvatState& state) { state.PassThroughTarget = state.CountingPassThrough; }

// LeaveTranslation, the flush of what the port holds, is in
// control_call.cpp: the flush's header needs the request entry, which
// needs this one.

void ControlCall(RegisterFrame& frame, XirvatState& state);

}  // namespace xirvat
