// Line control: 04h extended initialise, 05h modem control, 07h break,
// 1Eh flow control.
#include "common/bios_ticks.h"
#include "xirvat/digiboard_functions.h"
#include "xirvat/line_settings.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

RequestEnd ExtendedInitialise(RegisterFrame& frame, XirvatState& state, unsigned) {
    uint8_t lineParameters = LineParameterByte(frame.BH, frame.BL, frame.CH, frame.CL);
    frame.AH = 0x04;  // activate the port, with the caller's AL
    CallFossilAsPassed(frame, state);
    CallFossil(frame, state, lineParameters);  // FOSSIL 00h, set line parameters
    return RequestEnd::Reply;
}

RequestEnd ModemControl(RegisterFrame& frame, XirvatState& state, unsigned port) {
    uint8_t subfunction = frame.AL;
    CallFossil(frame, state, 0x0800);  // returns once the driver's output is sent
    uint8_t modemBits = frame.BL;
    if (subfunction == 0x01) {
        // Only DTR (bit 0) is acted on.
        if (modemBits & 0x01) CallFossil(frame, state, 0x0401);
        CallFossil(frame, state, static_cast<uint16_t>(0x0600 | (modemBits & 0x01)));
        frame.DX = port;
    } else {
        modemBits = 0x03;  // DTR and RTS reported on
    }
    CallFossilStatus(frame, state, port);
    frame.BL = modemBits;
    return RequestEnd::Reply;
}

RequestEnd SendBreak(RegisterFrame& frame, XirvatState& state, unsigned port) {
    // Waited on from a register: only this function sets BreakStartTicks,
    // and a break requested while another request is inside is refused.
    uint32_t start = BiosTickCount();
    state.BreakStartTicks = start;
    CallFossil(frame, state, 0x1A01);
    // With the timer stopped the break ends all the same, after a while.
    WaitTicksPast(start, 10);
    frame.DX = port;
    CallFossil(frame, state, 0x1A00);
    return RequestEnd::Reply;
}

RequestEnd SetFlowControl(RegisterFrame& frame, XirvatState& state, unsigned) {
    CallFossil(frame, state, static_cast<uint16_t>(0x0F00 | FlowControlMask(frame.BH, frame.BL)));
    frame.AH = 0x00;
    return RequestEnd::Reply;
}

}  // namespace xirvat
