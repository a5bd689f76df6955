#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

// The DigiBoard-style extended INT 14h functions 00h to 0Ah, 0Ch, 0Dh,
// 10h, 11h, 12h and 1Eh for a port in DigiBoard mode, answered by FOSSIL
// calls on the caller's own frame or from the adapter's state alone.  Other
// numbers change nothing.  port is the caller's DX, already known valid;
// the frame comes first, as in the FOSSIL-call helpers it is handed to.
// Every function ends with the frame as the reply.  (Returning that,
// rather than nothing, also spares the DOS build a copy of the epilogue
// before each handler's last call.)
RequestEnd ServeDigiBoardFunction(RegisterFrame& frame, XirvatState& state, unsigned port);
