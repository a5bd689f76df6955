// FOSSIL functions 00h to 0Ah: line settings, single characters, status.
#include "tavrix/digiboard_operations.h"
#include "tavrix/fossil_functions.h"
#include "tavrix/lower_calls.h"

namespace tavrix {

namespace {
// FOSSIL parity codes 0 to 3 are none, odd, none, even; the DigiBoard
// driver counts none, odd, even: two bits each, code 0 lowest.
constexpr uint8_t kDigiParities = 0x02 << 6 | 0x00 << 4 | 0x01 << 2 | 0x00;

// FOSSIL baud codes 0 and 1 are 19200 and 38400, above the DigiBoard
// codes 2 to 7 (300 to 9600) that the two share.
inline uint8_t DigiBaud(uint8_t fossilBaud) { return fossilBaud < 2 ? fossilBaud + 8 : fossilBaud; }

constexpr uint16_t kFossilSignature = 0x1954;
constexpr uint16_t kRevisionAndHighestFunction = 0x051B;  // FOSSIL revision 5, functions up to 1Bh
constexpr uint16_t kTimerTickAX = 0x121C;                 // interrupt 1Ch, 18 ticks a second
constexpr uint16_t kMillisecondsPerTick = 0x0037;         // 55
constexpr uint8_t kPurgeNumbersSum = 0x1A;                // FOSSIL and DigiBoard number of either purge
}  // namespace

RequestEnd SetLineParameters(Request& request, const DigiBoardLink&, PortControlRecord& record) {
    RegisterFrame& frame = request.Frame;
    if (SettingsLocked(record)) return RequestEnd::Reply;
    uint8_t parameters = frame.AL;
    uint8_t shifted = parameters >> 2;
    frame.BL = shifted & 0x01;
    frame.BH = static_cast<uint8_t>(kDigiParities >> (shifted & 0x06)) & 0x03;
    frame.CH = parameters & 0x03;
    frame.CL = DigiBaud(parameters >> 5);
    frame.AX = kDigiExtendedInit << 8;  // AL 00h: no break
    return RequestEnd::PassThrough;
}


RequestEnd ReceiveCharacter(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    CallDigiBoard(frame, digiBoard, kDigiReceive);
    // FOSSIL callers take AH as part of the character word.
    frame.AH = 0x00;
    return RequestEnd::Reply;
}

RequestEnd InitialiseDriver(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.AL = 0x01;
    frame.BL = kDigiDtrAndRts;
    CallDigiBoard(frame, digiBoard, kDigiPortControl);
    frame.AX = kFossilSignature;
    frame.BX = kRevisionAndHighestFunction;
    return RequestEnd::Reply;
}

RequestEnd RaiseOrLowerDtr(Request& request, const DigiBoardLink&, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.AH = kDigiLowerDtr;
    if (frame.AL == 0x01) frame.AH = kDigiRaiseDtr;
    return RequestEnd::PassThrough;
}

RequestEnd TimerTickParameters(Request& request, const DigiBoardLink&, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.AX = kTimerTickAX;
    frame.DX = kMillisecondsPerTick;
    return RequestEnd::Reply;
}

RequestEnd WaitUntilSent(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    // No time limit: flow control may hold the output back for as long as
    // the other side wants.
    do {
        SetChannel(request);
        CallDigiBoard(frame, digiBoard, kDigiStatus);
    } while (!(frame.AH & kDigiTransmitterEmpty));
    return RequestEnd::Reply;
}

// 09h and 0Ah in one body: the DigiBoard operations lie the other way
// round, 11h for output and 10h for input.
RequestEnd PurgeBuffer(Request& request, const DigiBoardLink&, PortControlRecord& record) {
    if (SettingsLocked(record)) return RequestEnd::Reply;
    RegisterFrame& frame = request.Frame;
    static_assert(kDigiPurgeOutput == kPurgeNumbersSum - 0x09 && kDigiPurgeInput == kPurgeNumbersSum - 0x0A,
                  "the purges mirror each other");
    frame.AH = static_cast<uint8_t>(kPurgeNumbersSum - frame.AH);
    return RequestEnd::PassThrough;
}

}  // namespace tavrix
