#pragma once
#include "dos/driver_glue.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

DECLARE_DRIVER_GLUE(XirvatState)

extern "C" {
// The INT 08h handler and the counting pass-through (timer_entry.S), and
// the previous INT 08h handler it chains to, set before the hook.
void XirvatTimerEntry();
void XirvatCountingPassThrough();
extern FarPtr PreviousTimerHandler;
// A tick's work, once the timer entry found the FOSSIL driver free.
void ServeTimerTick();
}

}  // namespace xirvat
