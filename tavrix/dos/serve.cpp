// What the request entry runs for every call it does not pass straight
// through: the control call and the ports in FOSSIL mode.
#include "tavrix/dos/driver_state.h"
#include "tavrix/request_entry.h"

namespace tavrix {

uint8_t ServeRequest(Request* request) { return ServeDriverRequest(*request, DriverState); }

}  // namespace tavrix
