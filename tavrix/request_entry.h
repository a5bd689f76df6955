#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// tavrix's INT 14h request: the private control call, pass-through to the
// DigiBoard driver for ports in pass-through mode and for DL values that
// name no port, and the FOSSIL functions for ports in FOSSIL mode.  A
// reply gives the caller the registers the function names, as the frame
// holds them, and every other one as the caller passed it.
RequestEnd RequestEntry(Request& request, TavrixState& state);

}  // namespace tavrix
