#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/request.h"

// What a driver's assembly entry and its C++ meet by.  Expanded inside the
// driver's namespace with its state type; unmangled, because the entry in
// assembly tests the port records and jumps through the lower-driver
// vector in DriverState by name.
//   DriverState   the one state of the resident driver
//   Int14Entry    the INT 14h handler (dos/resident_entry.S): the FOSSIL
//                 header, then the request entry
//   ServeRequest  one request that left the entry's fast path: 0 to reply
//                 with the caller's registers as the request has filled
//                 them in, 1 to hand the frame, as it stands, to the
//                 driver below
#define DECLARE_DRIVER_GLUE(StateType)              \
    extern "C" {                                    \
    extern StateType DriverState;                   \
    void Int14Entry();                              \
    uint8_t ServeRequest(Request* request);         \
    }

static_assert(static_cast<uint8_t>(RequestEnd::Reply) == 0 && static_cast<uint8_t>(RequestEnd::PassThrough) == 1,
              "RequestEnd is what the entry tests");

// The body of every driver's ServeRequest: its core's RequestEntry, found
// in the state's namespace, on the one state.
template <class State>
[[gnu::always_inline]] inline uint8_t ServeDriverRequest(Request& request, State& state) {
    return static_cast<uint8_t>(RequestEntry(request, state));
}
