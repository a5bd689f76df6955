// Answers from the adapter alone: 0Ch line parameters, 0Dh address of
// the data-waiting flag.
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

void LineSettings(RegisterFrame& frame, XirvatState&, PortNumber) {
    // What DigiBoard callers expect to read back, whatever the line is
    // really set to: no parity, one stop bit, 8 bits, 19200 bit/s.
    frame.AX = 0x0012;
    frame.BX = 0x0000;
    frame.CX = 0x0308;
}

void DataWaitingAddress(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    SetFarAddress(frame, &state.PortTable[port].DataWaiting, frame.BX);
}

}  // namespace xirvat
