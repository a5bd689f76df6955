// What the request entry runs for every call it does not pass straight
// through: the control call and the ports in DigiBoard mode.
#include "xirvat/dos/driver_state.h"
#include "xirvat/request_entry.h"

namespace xirvat {

uint8_t ServeRequest(RegisterFrame* frame) {
    return RequestEntry(*frame, DriverState) == RequestEnd::PassThrough ? 1 : 0;
}

}  // namespace xirvat
