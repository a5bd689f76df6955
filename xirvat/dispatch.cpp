#include "xirvat/digiboard_functions.h"

namespace {
using DigiBoardFunction = void (*)(XirvatState&, RegisterFrame&, unsigned);

void NoAction(XirvatState&, RegisterFrame&, unsigned) {}

constexpr DigiBoardFunction kFunctions[] = {
    NoAction,            // 00h initialise: the FOSSIL driver keeps its own settings
    SendCharacter,       // 01h
    ReceiveCharacter,    // 02h
    PortStatus,          // 03h
    ExtendedInitialise,  // 04h
    ModemControl,        // 05h
    NoAction,            // 06h
    SendBreak,           // 07h
    PeekCharacter,       // 08h
    DiscardBuffers,      // 09h
    BufferCount,         // 0Ah
    NoAction,            // 0Bh
    LineSettings,        // 0Ch
    DataWaitingAddress,  // 0Dh
    NoAction,            // 0Eh
    NoAction,            // 0Fh
    DiscardBuffers,      // 10h
    DiscardBuffers,      // 11h
    BufferCount,         // 12h
    NoAction, NoAction, NoAction, NoAction, NoAction, NoAction, NoAction, NoAction, NoAction,
    NoAction, NoAction,  // 13h to 1Dh
    SetFlowControl,      // 1Eh
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 0x1F, "one entry per function number up to 1Eh");
}  // namespace

void ServeDigiBoardFunction(XirvatState& state, RegisterFrame& frame, unsigned port) {
    if (frame.AH < sizeof kFunctions / sizeof kFunctions[0]) kFunctions[frame.AH](state, frame, port);
}
