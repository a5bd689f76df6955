// What ties the portable adapter to DOS while it is resident: the one
// XirvatState, the serve function the INT 14h entry runs, and the lower
// call as a call of the displaced INT 14h handler.
#include "xirvat/resident_glue.h"

#include "common/lower_driver.h"
#include "resident/call_previous_handler.h"
#include "xirvat/adapter_entry.h"

XirvatState Xirvat;

void CallLower(RegisterFrame& frame, FarPtr lowerDriver) { CallPreviousHandler(frame, lowerDriver); }

extern "C" uint8_t XirvatServe(RegisterFrame* frame) {
    return AdapterEntry(Xirvat, *frame) == RequestEnd::PassThrough ? 1 : 0;
}
