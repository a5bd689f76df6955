#pragma once
#include "tavrix/fossil_functions.h"

namespace tavrix {

using FossilFunction = RequestEnd (*)(Request&, const DigiBoardLink&, PortControlRecord&);

// The FOSSIL functions up to 1Bh (dispatch.cpp): the handler of each, and
// the registers its answer consists of.  10h to 17h (the screen, ^C/^K
// checking, the watchdog, reboot and the timer-tick chain) have no place:
// none has an effect, and 16h is refused.  18h to 1Bh follow 0Fh.
constexpr uint8_t kHighestFunction = 0x1B;
constexpr uint8_t kFirstUnplaced = 0x10;
constexpr uint8_t kUnplacedCount = 8;
constexpr uint8_t kRefusedUnplaced = 0x16;
// AX for a function this driver does not serve.
constexpr uint16_t kNotServedAX = 0xFFFF;
constexpr unsigned kTableFunctions = kHighestFunction + 1 - kUnplacedCount;
extern const FossilFunction kFunctions[kTableFunctions];
extern const uint8_t kReturns[kTableFunctions];

// Inline in RequestEntry, its one caller: one call and one frame fewer on
// the path of every translated function.
[[gnu::always_inline]] inline RequestEnd ServeFossilFunction(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record) {
    RegisterFrame& frame = request.Frame;
    uint8_t function = frame.AH;
    if (function > kHighestFunction) {
        // 7Eh and 7Fh answer in AX and BX where served; here the refusal
        // in AX, and BX as passed.  Any other number: the caller's
        // registers, unchanged.
        if (function == 0x7E || function == 0x7F) request.Caller.AX = kNotServedAX;
        return RequestEnd::Reply;
    }
    unsigned place = function;
    if (function >= kFirstUnplaced) {
        if (function < kFirstUnplaced + kUnplacedCount) {
            // The caller's registers, unchanged, but for 16h's refusal.
            if (function == kRefusedUnplaced) request.Caller.AX = kNotServedAX;
            return RequestEnd::Reply;
        }
        place = function - kUnplacedCount;
    }
    // A function that hands the rewritten request on gets the answer
    // back through a call rather than a pass-through, so that its
    // reply holds only the registers it names: the DigiBoard driver
    // gives back in BX, CX and AH what it was asked with.
    if (kFunctions[place](request, digiBoard, record) == RequestEnd::PassThrough) CallLower(frame, digiBoard.Driver);
    // AX alone, the answer of most functions, without a call.
    uint8_t returns = kReturns[place];
    if (returns == kReturnsAX) {
        request.Caller.AX = frame.AX;
    } else {
        ReturnRegistersAsNamed(request, returns);
    }
    return RequestEnd::Reply;
}

}  // namespace tavrix
