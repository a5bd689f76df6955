#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// xirvat's INT 14h request: the private control call, pass-through for
// ports in FOSSIL mode and for numbers that name no port, and DigiBoard-
// style functions translated into FOSSIL calls for ports in DigiBoard mode.
RequestEnd RequestEntry(RegisterFrame& frame, XirvatState& state);

}  // namespace xirvat
