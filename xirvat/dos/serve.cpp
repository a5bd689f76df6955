// What the request entry runs for every call it does not pass straight
// through: the control call and the ports in DigiBoard mode.
#include "xirvat/dos/driver_state.h"
#include "xirvat/request_entry.h"
#include "xirvat/tick_flush.h"

namespace xirvat {

// The entry's 0 and 1.
static_assert(static_cast<uint8_t>(RequestEnd::Reply) == 0 && static_cast<uint8_t>(RequestEnd::PassThrough) == 1,
              "RequestEnd is what the entry tests");

uint8_t ServeRequest(Request* request) {
    return static_cast<uint8_t>(RequestEntry(*request, DriverState));
}

void ServeTimerTick() { ServeTimerTick(DriverState); }

}  // namespace xirvat
