#include "tavrix/fossil_functions.h"

namespace tavrix {

namespace {
using FossilFunction = RequestEnd (*)(RegisterFrame&, TavrixState&, uint8_t);

// 05h (de-initialise: DTR keeps its level), the screen, ^C/^K checking,
// the watchdog and reboot: no effect, and no sign of it.
RequestEnd NoEffect(RegisterFrame&, TavrixState&, uint8_t) { return RequestEnd::Reply; }

// The keyboard, the timer-tick chain and external application functions
// are not served.
RequestEnd Refuse(RegisterFrame& frame, TavrixState&, uint8_t) {
    frame.AX = 0xFFFF;
    return RequestEnd::Reply;
}

// 01h (transmit, waiting) and 03h (status) are the DigiBoard driver's own
// operations with the same numbers and answers.
RequestEnd SameOperation(RegisterFrame&, TavrixState&, uint8_t) { return RequestEnd::PassThrough; }

constexpr FossilFunction kFunctions[] = {
    SetLineParameters,    // 00h
    SameOperation,        // 01h
    ReceiveCharacter,     // 02h
    SameOperation,        // 03h
    InitialiseDriver,     // 04h
    NoEffect,             // 05h
    RaiseOrLowerDtr,      // 06h
    TimerTickParameters,  // 07h
    WaitUntilSent,        // 08h
    PurgeOutput,          // 09h
    PurgeInput,           // 0Ah
    TransmitNoWait,       // 0Bh
    PeekCharacter,        // 0Ch
    Refuse,               // 0Dh
    Refuse,               // 0Eh
    SetFlowControl,       // 0Fh
    NoEffect, NoEffect, NoEffect, NoEffect, NoEffect, NoEffect,  // 10h to 15h
    Refuse,               // 16h
    NoEffect,             // 17h
    ReadBlock,            // 18h
    WriteBlock,           // 19h
    StartBreak,           // 1Ah
    DriverInformation,    // 1Bh
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 0x1C, "one entry per function number up to 1Bh");
}  // namespace

RequestEnd ServeFossilFunction(RegisterFrame& frame, TavrixState& state, uint8_t port) {
    uint8_t function = frame.AH;
    if (function < sizeof kFunctions / sizeof kFunctions[0]) return kFunctions[function](frame, state, port);
    if (function == 0x7E || function == 0x7F) return Refuse(frame, state, port);
    return RequestEnd::Reply;
}

}  // namespace tavrix
