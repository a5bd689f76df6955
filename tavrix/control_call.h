#pragma once
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The private call (AX = 55AAh) through which another program switches the
// port in DL between pass-through and FOSSIL mode and learns the address
// of its record.  A DL that names no port is refused with AX = FFFFh, and
// so is FOSSIL mode for a port that has no channel.
void ControlCall(RegisterFrame& frame, TavrixState& state);

// The reply's registers: AX, ES:BX, CX and SI.
constexpr uint8_t kControlCallReturns = kReturnsAX | kReturnsBX | kReturnsCX | kReturnsSI | kReturnsES;

}  // namespace tavrix
