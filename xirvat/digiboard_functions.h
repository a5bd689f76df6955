#pragma once
#include "common/lower_driver.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// The DigiBoard-style extended INT 14h functions 00h, 02h to 0Ah, 0Ch,
// 0Dh, 10h, 11h, 12h and 1Eh for a port in DigiBoard mode, answered by
// FOSSIL calls on the caller's own frame or from the adapter's state alone.
// Other numbers change nothing; 01h, which holds a character, never comes
// here (RequestEntry).  port is the caller's DX, already known valid.
// Every function ends with a reply: the registers the DigiBoard-style
// interface names for it, and every other one as the caller passed it.
void ServeDigiBoardFunction(Request& request, XirvatState& state, PortNumber port);

// Characters.
void ReceiveCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 02h
void PortStatus(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 03h
void PeekCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port);     // 08h

// Line control.
void ExtendedInitialise(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 04h
void ModemControl(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 05h
void SendBreak(RegisterFrame& frame, XirvatState& state, PortNumber port);           // 07h
void SetFlowControl(RegisterFrame& frame, XirvatState& state, PortNumber port);      // 1Eh

// Buffers.
void DiscardBuffers(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 09h, 10h, 11h
void BufferCount(RegisterFrame& frame, XirvatState& state, PortNumber port);     // 0Ah, 12h

// Answers from the adapter alone.
void LineSettings(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 0Ch
void DataWaitingAddress(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 0Dh

}  // namespace xirvat
