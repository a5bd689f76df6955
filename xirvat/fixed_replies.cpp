#include "xirvat/digiboard_functions.h"

void LineSettings(XirvatState&, RegisterFrame& frame, unsigned) {
    // What DigiBoard callers expect to read back, whatever the line is
    // really set to: no parity, one stop bit, 8 bits, 19200 bit/s.
    frame.AX = 0x0012;
    frame.BX = 0x0000;
    frame.CX = 0x0308;
}

void DataWaitingAddress(XirvatState& state, RegisterFrame& frame, unsigned port) {
    FarPtr flag = FarAddressOf(&state.PortTable[port].DataWaiting);
    frame.ES = flag.Segment;
    frame.BX = flag.Offset;
}
