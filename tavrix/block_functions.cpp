// FOSSIL functions 0Bh to 1Ah that reach the DigiBoard driver: sending and
// looking ahead without waiting, flow control, block reads and writes, and
// the break.
#include "tavrix/digiboard_operations.h"
#include "tavrix/fossil_functions.h"
#include "tavrix/lower_calls.h"

namespace tavrix {

namespace {
// FOSSIL flow-control byte (AL of 0Fh).
constexpr uint8_t kFossilXonXoffOutput = 0x01;
constexpr uint8_t kFossilRtsCts = 0x02;
constexpr uint8_t kFossilXonXoffInput = 0x08;

// DigiBoard flow-control byte (BH of 1Eh).
constexpr uint8_t kDigiXonXoffOutput = 0x01;
constexpr uint8_t kDigiXonXoffInput = 0x02;
}  // namespace

RequestEnd TransmitNoWait(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    CallDigiBoard(frame, digiBoard, kDigiTransmitSpace);
    SetChannel(request);
    if (frame.AX != 0) {
        // With room there the waiting send returns at once.
        frame.AL = request.Caller.AL;
        CallDigiBoard(frame, digiBoard, kDigiSend);
        frame.AX = 0x0001;
    } else {
        frame.AX = 0x0000;
    }
    return RequestEnd::Reply;
}

RequestEnd PeekCharacter(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    CallDigiBoard(frame, digiBoard, kDigiReceiveCount);
    if (frame.AX != 0) {
        SetChannel(request);
        CallDigiBoard(frame, digiBoard, kDigiPeek);
        frame.AH = 0x00;
    } else {
        frame.AX = 0xFFFF;
    }
    return RequestEnd::Reply;
}

RequestEnd SetFlowControl(Request& request, const DigiBoardLink&, PortControlRecord& record) {
    RegisterFrame& frame = request.Frame;
    if (SettingsLocked(record)) return RequestEnd::Reply;
    uint8_t wanted = frame.AL;
    frame.AH = kDigiFlowControl;
    frame.BX = 0x0000;
    if (wanted & kFossilXonXoffOutput) frame.BH = kDigiXonXoffOutput;
    if (wanted & kFossilXonXoffInput) frame.BH |= kDigiXonXoffInput;
    if (wanted & kFossilRtsCts) frame.BL = kDigiRtsCts;
    return RequestEnd::PassThrough;
}

RequestEnd ReadBlock(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.BX = frame.DI;
    CallDigiBoard(frame, digiBoard, kDigiReceiveCount);
    // Ask only for what waits, so the read never blocks.
    if (frame.CX > frame.AX) frame.CX = frame.AX;
    frame.AH = kDigiReadBlock;
    return RequestEnd::PassThrough;
}

RequestEnd WriteBlock(Request& request, const DigiBoardLink&, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.AH = kDigiWriteBlock;
    frame.BX = frame.DI;
    return RequestEnd::PassThrough;
}

RequestEnd StartBreak(Request& request, const DigiBoardLink&, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    // The DigiBoard driver sends a break of its own length, so there is
    // nothing to stop.
    if (frame.AL != 0x01) return RequestEnd::Reply;
    frame.AH = kDigiSendBreak;
    frame.AL = 0x00;
    return RequestEnd::PassThrough;
}

}  // namespace tavrix
