#pragma once
#include <stdint.h>

#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

// The DigiBoard-style extended INT 14h functions, each answered for a port
// in DigiBoard mode by FOSSIL calls on the caller's own frame (or from the
// adapter's state alone).  port is the caller's DX, already known valid.

// Runs the function named by AH; numbers without a function change nothing.
void ServeDigiBoardFunction(XirvatState& state, RegisterFrame& frame, unsigned port);

// Characters: 01h send (held for the flush), 02h receive, 03h status,
// 08h look at the next character.
void SendCharacter(XirvatState& state, RegisterFrame& frame, unsigned port);
void ReceiveCharacter(XirvatState& state, RegisterFrame& frame, unsigned port);
void PortStatus(XirvatState& state, RegisterFrame& frame, unsigned port);
void PeekCharacter(XirvatState& state, RegisterFrame& frame, unsigned port);

// Line control: 04h extended initialise, 05h modem control, 07h break,
// 1Eh flow control.
void ExtendedInitialise(XirvatState& state, RegisterFrame& frame, unsigned port);
void ModemControl(XirvatState& state, RegisterFrame& frame, unsigned port);
void SendBreak(XirvatState& state, RegisterFrame& frame, unsigned port);
void SetFlowControl(XirvatState& state, RegisterFrame& frame, unsigned port);

// Fixed answers: 0Ch line parameters, 0Dh address of the data-waiting flag.
void LineSettings(XirvatState& state, RegisterFrame& frame, unsigned port);
void DataWaitingAddress(XirvatState& state, RegisterFrame& frame, unsigned port);

// Buffers: 09h discard both, 10h discard received, 11h discard unsent
// (characters held for the flush are never discarded); 0Ah received
// count, 12h free transmit space (both from the FOSSIL info block).
void DiscardBuffers(XirvatState& state, RegisterFrame& frame, unsigned port);
void BufferCount(XirvatState& state, RegisterFrame& frame, unsigned port);
