#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "xirvat/control_call.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"
#include "xirvat/output_flush.h"
#include "xirvat/routes.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// An interrupt is, to the code it interrupts, like a signal handler: keep
// the compiler from moving state accesses across the depth changes.
[[gnu::always_inline]] inline void InterruptBarrier() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// A request for a port in DigiBoard mode, DX known valid, that arrived
// while another is inside the adapter.
RequestEnd ServeNestedRequest(Request& request, XirvatState& state);

// xirvat's INT 14h request: the private control call, pass-through for
// ports in FOSSIL mode and for numbers that name no port, and DigiBoard-
// style functions translated into FOSSIL calls for ports in DigiBoard mode.
// Out of line, as tavrix's: the entry serves the busiest calls itself, so
// the few instructions a call costs here buy one shape for both.  The routes (xirvat/routes.h) say which functions are
// held or counted before their handler runs.  A reply gives the
// caller the registers the function names, as the frame holds them, and
// every other one as the caller passed it.
RequestEnd RequestEntry(Request& request, XirvatState& state);

}  // namespace xirvat
