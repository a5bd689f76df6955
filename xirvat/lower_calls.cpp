#include "xirvat/lower_calls.h"

#include "common/lower_driver.h"

void CallFossil(XirvatState& state, RegisterFrame& frame, uint16_t ax) {
    frame.AX = ax;
    CallLower(frame, state.LowerDriver);
}

void SetFarAddress(RegisterFrame& frame, uint16_t& offsetRegister, const volatile void* object) {
    FarPtr address = FarAddressOf(object);
    frame.ES = address.Segment;
    offsetRegister = address.Offset;
}

uint16_t InfoBlockWord(const XirvatState& state, uint16_t at) {
    FarPtr word = state.FossilInfoBuffer;
    word.Offset += at;  // wraps inside the segment
    return FarReadWord(word);
}

void RecordDataWaiting(XirvatState& state, const RegisterFrame& frame, unsigned port) {
    state.PortTable[port].DataWaiting = (frame.AH & kLineDataReady) ? 0xFF : 0x00;
}

void CallFossilStatus(XirvatState& state, RegisterFrame& frame, unsigned port) {
    CallFossil(state, frame, kFossilStatus);
    RecordDataWaiting(state, frame, port);
}
