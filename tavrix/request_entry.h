#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// tavrix's INT 14h request: the private control call, pass-through to the
// DigiBoard driver for ports in pass-through mode and for DL values that
// name no port, and the FOSSIL functions for ports in FOSSIL mode.
RequestEnd RequestEntry(RegisterFrame& frame, TavrixState& state);

}  // namespace tavrix
