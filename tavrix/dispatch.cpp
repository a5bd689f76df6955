#include "tavrix/dispatch.h"

namespace tavrix {

namespace {
// 05h (de-initialise: DTR keeps its level): no effect, and no sign of it.
RequestEnd NoEffect(Request&, const DigiBoardLink&, PortControlRecord&) { return RequestEnd::Reply; }

// The keyboard is not served.
RequestEnd Refuse(Request& request, const DigiBoardLink&, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    frame.AX = kNotServedAX;
    return RequestEnd::Reply;
}

}  // namespace

const FossilFunction kFunctions[] = {
    SetLineParameters,    // 00h
    NoEffect,             // 01h: handed on before the table (tavrix/routes.h), never called here
    ReceiveCharacter,     // 02h
    NoEffect,             // 03h: the same
    InitialiseDriver,     // 04h
    NoEffect,             // 05h
    RaiseOrLowerDtr,      // 06h
    TimerTickParameters,  // 07h
    WaitUntilSent,        // 08h
    PurgeBuffer,          // 09h output
    PurgeBuffer,          // 0Ah input
    TransmitNoWait,       // 0Bh
    PeekCharacter,        // 0Ch
    Refuse,               // 0Dh
    Refuse,               // 0Eh
    SetFlowControl,       // 0Fh
    // 10h to 17h have no place (dispatch.h)
    ReadBlock,            // 18h
    WriteBlock,           // 19h
    StartBreak,           // 1Ah
    DriverInformation,    // 1Bh
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == kTableFunctions, "one entry per function number up to 1Bh that has a place");

// The registers each function's answer consists of, as the FOSSIL
// standard names them; "Exit: None" is nothing.  Every other register
// comes back as the caller passed it.
const uint8_t kReturns[] = {
    kReturnsAX,               // 00h port status
    kReturnsAX,               // 01h port status
    kReturnsAX,               // 02h the character
    kReturnsAX,               // 03h port status
    kReturnsAX | kReturnsBX,  // 04h 1954h, revision and highest function
    kReturnsNothing,          // 05h
    kReturnsNothing,          // 06h
    kReturnsAX | kReturnsDX,  // 07h tick interrupt and rate, milliseconds per tick
    kReturnsNothing,          // 08h
    kReturnsNothing,          // 09h
    kReturnsNothing,          // 0Ah
    kReturnsAX,               // 0Bh taken or not
    kReturnsAX,               // 0Ch the character, or FFFFh
    kReturnsAX,               // 0Dh the key, or FFFFh
    kReturnsAX,               // 0Eh the key
    kReturnsNothing,          // 0Fh
    // 10h to 17h have no place; their answers (10h ^C/^K seen in AX, 12h
    // the cursor in DX, 16h refused in AX) are the caller's registers
    kReturnsAX,               // 18h characters read
    kReturnsAX,               // 19h characters taken
    kReturnsNothing,          // 1Ah
    kReturnsAX,               // 1Bh bytes written
};
static_assert(sizeof kReturns == kTableFunctions, "a return set for every function");

}  // namespace tavrix
