// The lower driver of a resident driver is the INT 14h handler it
// displaced, called as an interrupt would be.
#include "common/lower_driver.h"
#include "resident/call_previous_handler.h"

void CallLower(RegisterFrame& frame, FarPtr lowerDriver) { CallPreviousHandler(frame, lowerDriver); }
