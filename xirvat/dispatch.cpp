#include "xirvat/digiboard_functions.h"

namespace xirvat {

namespace {
using DigiBoardFunction = RequestEnd (*)(RegisterFrame&, XirvatState&, unsigned);

// 00h initialise and 06h included: the FOSSIL driver keeps its own
// settings.  Numbers without a function change nothing either.
RequestEnd NoEffect(RegisterFrame&, XirvatState&, unsigned) { return RequestEnd::Reply; }

constexpr DigiBoardFunction kFunctions[] = {
    NoEffect,            // 00h
    NoEffect,            // 01h: answered by the entry, and refused when nested
    ReceiveCharacter,    // 02h
    PortStatus,          // 03h
    ExtendedInitialise,  // 04h
    ModemControl,        // 05h
    NoEffect,            // 06h
    SendBreak,           // 07h
    PeekCharacter,       // 08h
    DiscardBuffers,      // 09h
    BufferCount,         // 0Ah
    NoEffect,            // 0Bh
    LineSettings,        // 0Ch
    DataWaitingAddress,  // 0Dh
    NoEffect,            // 0Eh
    NoEffect,            // 0Fh
    DiscardBuffers,      // 10h
    DiscardBuffers,      // 11h
    BufferCount,         // 12h
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 0x13, "one entry per function number up to 12h");
}  // namespace

RequestEnd ServeDigiBoardFunction(RegisterFrame& frame, XirvatState& state, unsigned port) {
    uint8_t function = frame.AH;
    if (function < sizeof kFunctions / sizeof kFunctions[0]) return kFunctions[function](frame, state, port);
    // 1Eh alone beyond the table: twelve entries of nothing cost more.
    if (function == 0x1E) return SetFlowControl(frame, state, port);
    return RequestEnd::Reply;
}

}  // namespace xirvat
