#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The FOSSIL functions (revision 5) for a port in FOSSIL mode, translated
// into DigiBoard driver operations.  Each takes the port from the request
// and answers in the frame, or rewrites the frame for the DigiBoard driver
// to answer (PassThrough); the caller gets back the registers the FOSSIL
// standard names for the function and every other one as it passed it.
RequestEnd ServeFossilFunction(Request& request, TavrixState& state, PortNumber port);

// 02h as RequestEntry reaches it, before the table: the character in AX.
RequestEnd ReceiveRequest(Request& request, TavrixState& state, PortNumber port);

// Line, character and status functions.
RequestEnd SetLineParameters(RegisterFrame& frame, TavrixState& state, PortNumber port);    // 00h
RequestEnd InitialiseDriver(RegisterFrame& frame, TavrixState& state, PortNumber port);     // 04h
RequestEnd RaiseOrLowerDtr(RegisterFrame& frame, TavrixState& state, PortNumber port);      // 06h
RequestEnd TimerTickParameters(RegisterFrame& frame, TavrixState& state, PortNumber port);  // 07h
RequestEnd WaitUntilSent(RegisterFrame& frame, TavrixState& state, PortNumber port);        // 08h
RequestEnd PurgeOutput(RegisterFrame& frame, TavrixState& state, PortNumber port);          // 09h
RequestEnd PurgeInput(RegisterFrame& frame, TavrixState& state, PortNumber port);           // 0Ah

// Block, flow-control and break functions.
RequestEnd TransmitNoWait(RegisterFrame& frame, TavrixState& state, PortNumber port);       // 0Bh
RequestEnd PeekCharacter(RegisterFrame& frame, TavrixState& state, PortNumber port);        // 0Ch
RequestEnd SetFlowControl(RegisterFrame& frame, TavrixState& state, PortNumber port);       // 0Fh
RequestEnd ReadBlock(RegisterFrame& frame, TavrixState& state, PortNumber port);            // 18h
RequestEnd WriteBlock(RegisterFrame& frame, TavrixState& state, PortNumber port);           // 19h
RequestEnd StartBreak(RegisterFrame& frame, TavrixState& state, PortNumber port);           // 1Ah

// The information block.
RequestEnd DriverInformation(RegisterFrame& frame, TavrixState& state, PortNumber port);    // 1Bh

}  // namespace tavrix
