// What the request entry runs for every call it does not pass straight
// through: the control call and the ports in FOSSIL mode.
#include "common/lower_driver.h"
#include "resident/call_previous_handler.h"
#include "tavrix/dos/driver_state.h"
#include "tavrix/request_entry.h"

extern "C" uint8_t TavrixServe(RegisterFrame* frame) {
    return RequestEntry(TavrixDriverState, *frame) == RequestEnd::PassThrough ? 1 : 0;
}

void CallLower(RegisterFrame& frame, FarPtr lowerDriver) { CallPreviousHandler(frame, lowerDriver); }
