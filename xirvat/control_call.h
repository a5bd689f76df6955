#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// AX = 55AAh: BL = 00h or 02h switches the port named by DX to DigiBoard
// mode with a fresh record (SettingsLocked from BL bit 1), 01h or 03h back
// to FOSSIL mode; the reply hands out the record's address.  A DX that
// names no port is refused with AX = FFFFh, nothing changed; so is a
// switch to DigiBoard mode for a port without an output area (PORTS=n),
// which leaves the port and its record as they were (pass-throughs are
// counted from then on, as after any control call).
void ControlCall(RegisterFrame& frame, XirvatState& state);

// The reply's registers: AX, ES:BX, CX and SI.
constexpr uint8_t kControlCallReturns = kReturnsAX | kReturnsBX | kReturnsCX | kReturnsSI | kReturnsES;

}  // namespace xirvat
