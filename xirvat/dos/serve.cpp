// What the request entry runs for every call it does not pass straight
// through: the control call and the ports in DigiBoard mode; and what the
// timer entry runs once it found the FOSSIL driver free.
#include "xirvat/dos/driver_state.h"
#include "xirvat/request_entry.h"
#include "xirvat/tick_flush.h"

namespace xirvat {

uint8_t ServeRequest(Request* request) { return ServeDriverRequest(*request, DriverState); }

void ServeTimerTick() { ServeTimerTick(DriverState); }

}  // namespace xirvat
