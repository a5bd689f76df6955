#pragma once
// Answers from the adapter alone: 0Ch line parameters, 0Dh address of
// the data-waiting flag.
// Included only by the dispatcher, so that each handler is compiled into
// it once and the resident code stays small.
#include "common/register_frame.h"
#include "xirvat/lower_calls.h"
#include "xirvat/xirvat_state.h"

inline void LineSettings(RegisterFrame& frame) {
    // What DigiBoard callers expect to read back, whatever the line is
    // really set to: no parity, one stop bit, 8 bits, 19200 bit/s.
    frame.AX = 0x0012;
    frame.BX = 0x0000;
    frame.CX = 0x0308;
}

inline void DataWaitingAddress(RegisterFrame& frame, XirvatState& state, unsigned port) {
    SetFarAddress(frame, &state.PortTable[port].DataWaiting, frame.BX);
}
