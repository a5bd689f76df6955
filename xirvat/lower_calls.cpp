#include "xirvat/lower_calls.h"

#include "common/lower_driver.h"

void CallFossil(XirvatState& state, RegisterFrame& frame, uint16_t ax) {
    frame.AX = ax;
    CallLower(frame, state.LowerDriver);
}

void RecordDataWaiting(XirvatState& state, const RegisterFrame& frame, unsigned port) {
    state.PortTable[port].DataWaiting = (frame.AH & kLineDataReady) ? 0xFF : 0x00;
}

void CallFossilStatus(XirvatState& state, RegisterFrame& frame, unsigned port) {
    frame.DX = port;
    CallFossil(state, frame, kFossilStatus);
    RecordDataWaiting(state, frame, port);
}
