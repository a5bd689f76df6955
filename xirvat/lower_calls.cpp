#include "xirvat/lower_calls.h"

#include "common/lower_driver.h"

namespace xirvat {

// The one place that sets up CallLower's arguments; the helpers below jump
// here rather than have it copied into each of them.
__attribute__((noinline)) void CallFossilAsPassed(RegisterFrame& frame, XirvatState& state) {
    CallLower(frame, state.LowerDriver);
}

void CallFossil(RegisterFrame& frame, XirvatState& state, uint16_t ax) {
    frame.AX = ax;
    CallFossilAsPassed(frame, state);
}

void SetFarAddress(RegisterFrame& frame, const volatile void* object, uint16_t& offsetRegister) {
    FarPtr address = FarAddressOf(object);
    frame.ES = address.Segment;
    offsetRegister = address.Offset;
}

uint16_t InfoBlockWord(uint16_t at, const XirvatState& state) {
    FarPtr word = state.FossilInfoBuffer;
    word.Offset += at;  // wraps inside the segment
    return FarReadWord(word);
}

}  // namespace xirvat
