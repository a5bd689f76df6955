#pragma once
#include <stdint.h>

#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "tavrix/tavrix_state.h"

// The FOSSIL functions (revision 5) for a port in FOSSIL mode, translated
// into DigiBoard driver operations.  Each takes the port from the request
// and answers in the frame, or rewrites the frame and ends the request
// with a pass-through to the DigiBoard driver.
RequestEnd ServeFossilFunction(TavrixState& state, RegisterFrame& frame, uint8_t port);

// Line, character and status functions.
RequestEnd SetLineParameters(TavrixState& state, RegisterFrame& frame, uint8_t port);    // 00h
RequestEnd ReceiveCharacter(TavrixState& state, RegisterFrame& frame, uint8_t port);     // 02h
RequestEnd InitialiseDriver(TavrixState& state, RegisterFrame& frame, uint8_t port);     // 04h
RequestEnd RaiseOrLowerDtr(TavrixState& state, RegisterFrame& frame, uint8_t port);      // 06h
RequestEnd TimerTickParameters(TavrixState& state, RegisterFrame& frame, uint8_t port);  // 07h
RequestEnd WaitUntilSent(TavrixState& state, RegisterFrame& frame, uint8_t port);        // 08h
RequestEnd PurgeOutput(TavrixState& state, RegisterFrame& frame, uint8_t port);          // 09h
RequestEnd PurgeInput(TavrixState& state, RegisterFrame& frame, uint8_t port);           // 0Ah

// Block, flow-control and break functions.
RequestEnd TransmitNoWait(TavrixState& state, RegisterFrame& frame, uint8_t port);       // 0Bh
RequestEnd PeekCharacter(TavrixState& state, RegisterFrame& frame, uint8_t port);        // 0Ch
RequestEnd SetFlowControl(TavrixState& state, RegisterFrame& frame, uint8_t port);       // 0Fh
RequestEnd ReadBlock(TavrixState& state, RegisterFrame& frame, uint8_t port);            // 18h
RequestEnd WriteBlock(TavrixState& state, RegisterFrame& frame, uint8_t port);           // 19h
RequestEnd StartBreak(TavrixState& state, RegisterFrame& frame, uint8_t port);           // 1Ah

// The information block.
RequestEnd DriverInformation(TavrixState& state, RegisterFrame& frame, uint8_t port);    // 1Bh
