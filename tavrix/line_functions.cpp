// FOSSIL functions 00h to 0Ah: line settings, single characters, status.
#include "tavrix/digiboard_operations.h"
#include "tavrix/fossil_functions.h"
#include "tavrix/lower_calls.h"

namespace tavrix {

namespace {
// FOSSIL parity codes 0 to 3 are none, odd, none, even; the DigiBoard
// driver counts none, odd, even.
inline uint8_t DigiParity(uint8_t fossilParity) { return fossilParity == 3 ? 0x02 : fossilParity & 0x01; }

// FOSSIL baud codes 0 and 1 are 19200 and 38400, above the DigiBoard
// codes 2 to 7 (300 to 9600) that the two share.
inline uint8_t DigiBaud(uint8_t fossilBaud) { return fossilBaud < 2 ? fossilBaud + 8 : fossilBaud; }

constexpr uint16_t kFossilSignature = 0x1954;
constexpr uint16_t kRevisionAndHighestFunction = 0x051B;  // FOSSIL revision 5, functions up to 1Bh
constexpr uint16_t kTimerTickAX = 0x121C;                 // interrupt 1Ch, 18 ticks a second
constexpr uint16_t kMillisecondsPerTick = 0x0037;         // 55
}  // namespace

RequestEnd SetLineParameters(RegisterFrame& frame, TavrixState& state, PortNumber port) {
    if (SettingsLocked(state, port)) return RequestEnd::Reply;
    uint8_t parameters = frame.AL;
    frame.BH = DigiParity(parameters >> 3 & 0x03);
    frame.BL = parameters >> 2 & 0x01;
    frame.CH = parameters & 0x03;
    frame.CL = DigiBaud(parameters >> 5);
    frame.AL = 0x00;  // no break
    frame.AH = kDigiExtendedInit;
    return RequestEnd::PassThrough;
}


RequestEnd ReceiveRequest(Request& request, TavrixState& state, PortNumber) {
    CallDigiBoard(request.Frame, state, kDigiReceive);
    // FOSSIL callers take AH as part of the character word.
    request.Caller.AX = request.Frame.AL;
    return RequestEnd::Reply;
}

RequestEnd InitialiseDriver(RegisterFrame& frame, TavrixState& state, PortNumber) {
    frame.AL = 0x01;
    frame.BL = kDigiDtrAndRts;
    CallDigiBoard(frame, state, kDigiPortControl);
    frame.AX = kFossilSignature;
    frame.BX = kRevisionAndHighestFunction;
    return RequestEnd::Reply;
}

RequestEnd RaiseOrLowerDtr(RegisterFrame& frame, TavrixState&, PortNumber) {
    frame.AH = frame.AL == 0x01 ? kDigiRaiseDtr : kDigiLowerDtr;
    return RequestEnd::PassThrough;
}

RequestEnd TimerTickParameters(RegisterFrame& frame, TavrixState&, PortNumber) {
    frame.AX = kTimerTickAX;
    frame.DX = kMillisecondsPerTick;
    return RequestEnd::Reply;
}

RequestEnd WaitUntilSent(RegisterFrame& frame, TavrixState& state, PortNumber port) {
    // No time limit: flow control may hold the output back for as long as
    // the other side wants.
    do {
        SetChannel(frame, port);
        CallDigiBoard(frame, state, kDigiStatus);
    } while (!(frame.AH & kDigiTransmitterEmpty));
    return RequestEnd::Reply;
}

RequestEnd PurgeOutput(RegisterFrame& frame, TavrixState& state, PortNumber port) {
    if (SettingsLocked(state, port)) return RequestEnd::Reply;
    frame.AH = kDigiPurgeOutput;
    return RequestEnd::PassThrough;
}

RequestEnd PurgeInput(RegisterFrame& frame, TavrixState& state, PortNumber port) {
    if (SettingsLocked(state, port)) return RequestEnd::Reply;
    frame.AH = kDigiPurgeInput;
    return RequestEnd::PassThrough;
}

}  // namespace tavrix
