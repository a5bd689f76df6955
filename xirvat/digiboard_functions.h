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
RequestEnd ReceiveCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 02h
RequestEnd PortStatus(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 03h
RequestEnd PeekCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port);     // 08h

// Line control.
RequestEnd ExtendedInitialise(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 04h
RequestEnd ModemControl(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 05h
RequestEnd SendBreak(RegisterFrame& frame, XirvatState& state, PortNumber port);           // 07h
RequestEnd SetFlowControl(RegisterFrame& frame, XirvatState& state, PortNumber port);      // 1Eh

// Buffers.
RequestEnd DiscardBuffers(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 09h, 10h, 11h
RequestEnd BufferCount(RegisterFrame& frame, XirvatState& state, PortNumber port);     // 0Ah, 12h

// Answers from the adapter alone.
RequestEnd LineSettings(RegisterFrame& frame, XirvatState& state, PortNumber port);        // 0Ch
RequestEnd DataWaitingAddress(RegisterFrame& frame, XirvatState& state, PortNumber port);  // 0Dh

}  // namespace xirvat
