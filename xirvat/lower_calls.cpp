#include "xirvat/lower_calls.h"

#include "common/lower_driver.h"

// The one place that sets up CallLower's arguments; the helpers below jump
// here rather than have it copied into each of them.
__attribute__((noinline)) void CallFossilAsPassed(XirvatState& state, RegisterFrame& frame) {
    CallLower(frame, state.LowerDriver);
}

void CallFossil(XirvatState& state, RegisterFrame& frame, uint16_t ax) {
    frame.AX = ax;
    CallFossilAsPassed(state, frame);
}

void CallFossilRecordingData(XirvatState& state, RegisterFrame& frame, unsigned port) {
    CallFossilAsPassed(state, frame);
    state.PortTable[port].DataWaiting = (frame.AH & kLineDataReady) ? 0xFF : 0x00;
}

void CallFossilStatus(XirvatState& state, RegisterFrame& frame, unsigned port) {
    frame.AX = kFossilStatus;
    CallFossilRecordingData(state, frame, port);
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
