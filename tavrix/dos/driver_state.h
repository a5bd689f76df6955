#pragma once
#include <stdint.h>

#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

extern "C" {
// The one TavrixState of the resident driver.  Unmangled, because the
// request entry in assembly tests the port records and jumps through the
// lower-driver vector in it by name.
extern TavrixState DriverState;

// The INT 14h handler (resident_entry.S): the FOSSIL signature, then the
// request entry.
void Int14Entry();

// Runs one request that left the entry's fast path: 0 to reply with the
// caller's registers as the request has filled them in, 1 to hand the
// frame, as it stands, to the DigiBoard driver.
uint8_t ServeRequest(Request* request);
}

}  // namespace tavrix
