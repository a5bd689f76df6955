#pragma once
#include <stdint.h>

#include "common/request.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

extern "C" {
// The one XirvatState of the resident adapter.  Unmangled, because the
// request entry in assembly tests the port records and jumps through the
// lower-driver vector in it by name.
extern XirvatState DriverState;

// The INT 14h handler (resident_entry.S): the FOSSIL signature, then the
// request entry.
void Int14Entry();

// Runs one request that left the entry's fast path: 0 to reply with the
// caller's registers as the request has filled them in, 1 to hand the
// frame, as it stands, to the FOSSIL driver.
uint8_t ServeRequest(Request* request);

// The INT 08h handler and the counting pass-through (timer_entry.S), and
// the previous INT 08h handler it chains to, set before the hook.
void XirvatTimerEntry();
void XirvatCountingPassThrough();
extern FarPtr PreviousTimerHandler;
// A tick's work, once the timer entry found the FOSSIL driver free.
void ServeTimerTick();
}

}  // namespace xirvat
