// Characters: 02h receive, 03h status, 08h look at the next character.
// 01h, holding the character for the flush, is the entry's own.
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

void ReceiveCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    CallFossilAsPassed(frame, state);  // FOSSIL 02h waits for the character
    // The answer: the character in AL, AH 00h.
    uint16_t received = frame.AL;
    if (state.DelToBackspace && received == 0x7F) received = 0x08;
    frame.DX = port;
    CallFossilStatus(frame, state, port);
    frame.AX = received;
}

void PortStatus(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    // The entry has counted the poll for the flush rule already.
    PortControlRecord& record = state.PortTable[port];
    CallFossilAsPassed(frame, state);
    RecordDataWaiting(record, frame.AH);
}

void CallFossilStatus(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    frame.AX = FossilAX(kFossilStatus);
    PortStatus(frame, state, port);
}

void PeekCharacter(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    // The first lower call of the request: DX is still the port.
    CallFossilStatus(frame, state, port);
    if (frame.AH & kLineDataReady) {
        uint8_t lineStatus = frame.AH;
        CallFossil(frame, state, FossilAX(kFossilPeek));  // read ahead: the character stays in the driver
        frame.AH = lineStatus;
        frame.Flags &= static_cast<uint16_t>(~kZeroFlag);
    } else {
        frame.AX = 0xFFFF;
        frame.Flags |= kZeroFlag;
    }
}

}  // namespace xirvat
