#include "xirvat/digiboard_functions.h"

namespace xirvat {

namespace {
using DigiBoardFunction = void (*)(RegisterFrame&, XirvatState&, PortNumber);

// 00h initialise and 06h included: the FOSSIL driver keeps its own
// settings.  Numbers without a function change nothing either.
void NoEffect(RegisterFrame&, XirvatState&, PortNumber) {}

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

// The registers each function's answer consists of in the DigiBoard-style
// interface; every other register comes back as the caller passed it.
constexpr uint8_t kReturns[] = {
    kReturnsNothing,                        // 00h
    kReturnsAH,                             // 01h line status
    kReturnsAX,                             // 02h the character
    kReturnsAX,                             // 03h line and modem status
    kReturnsAX,                             // 04h status
    kReturnsAX | kReturnsBL,                // 05h status, modem control bits
    kReturnsNothing,                        // 06h
    kReturnsNothing,                        // 07h
    kReturnsAX,                             // 08h the character and line status, or FFFFh (and the zero flag)
    kReturnsAH,                             // 09h
    kReturnsAX,                             // 0Ah characters waiting
    kReturnsNothing,                        // 0Bh
    kReturnsAX | kReturnsBX | kReturnsCX,   // 0Ch line parameters
    kReturnsBX | kReturnsES,                // 0Dh address of the data-waiting flag
    kReturnsNothing,                        // 0Eh
    kReturnsNothing,                        // 0Fh
    kReturnsAH,                             // 10h
    kReturnsAH,                             // 11h
    kReturnsAX,                             // 12h free transmit space
};
static_assert(sizeof kReturns == sizeof kFunctions / sizeof kFunctions[0], "a return set for every function");
}  // namespace

void ServeDigiBoardFunction(Request& request, XirvatState& state, PortNumber port) {
    RegisterFrame& frame = request.Frame;
    uint8_t function = frame.AH;
    if (function < sizeof kFunctions / sizeof kFunctions[0]) {
        kFunctions[function](frame, state, port);
        ReturnRegisters(request, kReturns[function]);
        return;
    }
    // 1Eh alone beyond the table: twelve entries of nothing cost more.
    if (function == 0x1E) {
        SetFlowControl(frame, state, port);
        ReturnRegisters(request, kReturnsAH);
    }
    // Any other number: the caller's registers, unchanged.
}

}  // namespace xirvat
