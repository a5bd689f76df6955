// Line control: 04h extended initialise, 05h modem control, 07h break,
// 1Eh flow control.
#include "common/bios_ticks.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/line_settings.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

namespace {
constexpr uint8_t kModemControlSet = 0x01;  // 05h's AL: set the bits in BL
constexpr uint8_t kDtrBit = 0x01;
constexpr uint8_t kDtrAndRtsBits = 0x03;
}  // namespace

void ExtendedInitialise(RegisterFrame& frame, XirvatState& state, PortNumber) {
    uint8_t lineParameters = LineParameterByte(frame.BH, frame.BL, frame.CH, frame.CL);
    frame.AH = kFossilActivate;  // with the caller's AL
    CallFossilAsPassed(frame, state);
    CallFossil(frame, state, FossilAX(kFossilSetLine, lineParameters));
}

void ModemControl(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    uint8_t subfunction = frame.AL;
    CallFossil(frame, state, FossilAX(kFossilDrainOutput));
    uint8_t modemBits = frame.BL;
    if (subfunction == kModemControlSet) {
        // Only DTR (bit 0) is acted on.
        if (modemBits & kDtrBit) CallFossil(frame, state, FossilAX(kFossilActivate, kModemControlSet));
        CallFossil(frame, state, FossilAX(kFossilSetDtr, modemBits & kDtrBit));
        frame.DX = port;
    } else {
        modemBits = kDtrAndRtsBits;  // reported on
    }
    CallFossilStatus(frame, state, port);
    frame.BL = modemBits;
}

void SendBreak(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    // Waited on from a register: only this function sets BreakStartTicks,
    // and a break requested while another request is inside is refused.
    uint32_t start = BiosTickCount();
    state.BreakStartTicks = start;
    CallFossil(frame, state, FossilAX(kFossilBreak, kFossilBreakStart));
    // With the timer stopped the break ends all the same, after a while.
    WaitTicksPast(start, 10);
    frame.DX = port;
    CallFossil(frame, state, FossilAX(kFossilBreak, kFossilBreakStop));
}

void SetFlowControl(RegisterFrame& frame, XirvatState& state, PortNumber) {
    CallFossil(frame, state, FossilAX(kFossilFlowControl, FlowControlMask(frame.BH, frame.BL)));
    frame.AH = 0x00;
}

}  // namespace xirvat
