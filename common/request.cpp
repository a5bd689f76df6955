#include "common/request.h"

namespace {
// Where each register of a return set lies in the frame, in the order of
// the set's bits; the copy has the same layout two bytes lower.  A byte
// register is marked, so that its other half stays the caller's.
constexpr uint8_t kByteOnly = 0x80;
constexpr uint8_t kPlaces[] = {
    offsetof(RegisterFrame, AX),              // kReturnsAX
    offsetof(RegisterFrame, AH) | kByteOnly,  // kReturnsAH
    offsetof(RegisterFrame, BX),              // kReturnsBX
    offsetof(RegisterFrame, BL) | kByteOnly,  // kReturnsBL
    offsetof(RegisterFrame, CX),              // kReturnsCX
    offsetof(RegisterFrame, DX),              // kReturnsDX
    offsetof(RegisterFrame, SI),              // kReturnsSI
    offsetof(RegisterFrame, ES),              // kReturnsES
};
static_assert(kReturnsES == 1 << (sizeof kPlaces - 1), "a place for every bit of a return set");
}  // namespace

// A walk over the set's bits rather than a test of each: the rarer sets
// pass through here, and the walk is the smaller code.
void ReturnRegistersAsNamed(Request& request, uint8_t returns) {
    uint8_t* from = reinterpret_cast<uint8_t*>(&request.Frame);
    constexpr unsigned kToCaller = offsetof(Request, Caller) - offsetof(RegisterFrame, DI);
    for (const uint8_t* place = kPlaces; returns != 0; ++place, returns >>= 1) {
        if (!(returns & 1)) continue;
        uint8_t* at = from + (*place & ~kByteOnly);
        at[kToCaller] = at[0];
        if (!(*place & kByteOnly)) at[kToCaller + 1] = at[1];
    }
}
