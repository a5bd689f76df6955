#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/lower_calls.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The FOSSIL functions (revision 5) for a port in FOSSIL mode, translated
// into DigiBoard driver operations.  Each is given the request, the
// DigiBoard driver's vector (lower_calls.h) and the port's record, and
// answers in the request's frame, or rewrites the frame for the DigiBoard
// driver to answer (PassThrough); the caller gets back the registers the
// FOSSIL standard names for the function and every other one as it passed
// it (ServeFossilFunction, tavrix/dispatch.h).

// Line, character and status functions.
RequestEnd SetLineParameters(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);    // 00h
RequestEnd ReceiveCharacter(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);     // 02h
RequestEnd InitialiseDriver(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);     // 04h
RequestEnd RaiseOrLowerDtr(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);      // 06h
RequestEnd TimerTickParameters(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);  // 07h
RequestEnd WaitUntilSent(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);        // 08h
RequestEnd PurgeBuffer(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);          // 09h output, 0Ah input

// Block, flow-control and break functions.
RequestEnd TransmitNoWait(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);       // 0Bh
RequestEnd PeekCharacter(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);        // 0Ch
RequestEnd SetFlowControl(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);       // 0Fh
RequestEnd ReadBlock(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);            // 18h
RequestEnd WriteBlock(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);           // 19h
RequestEnd StartBreak(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);           // 1Ah

// The information block.
RequestEnd DriverInformation(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record);    // 1Bh

}  // namespace tavrix
