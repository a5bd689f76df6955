#pragma once
#include "tavrix/fossil_functions.h"

namespace tavrix {

using FossilFunction = RequestEnd (*)(Request&, const DigiBoardLink&, PortControlRecord&);

// The FOSSIL functions up to 1Bh, by number (dispatch.cpp): the handler of
// each, and the registers its answer consists of.
constexpr unsigned kTableFunctions = 0x1C;
extern const FossilFunction kFunctions[kTableFunctions];
extern const uint8_t kReturns[kTableFunctions];

// Inline in RequestEntry, its one caller: one call and one frame fewer on
// the path of every translated function.
[[gnu::always_inline]] inline RequestEnd ServeFossilFunction(Request& request, const DigiBoardLink& digiBoard, PortControlRecord& record) {
    RegisterFrame& frame = request.Frame;
    uint8_t function = frame.AH;
    if (function < kTableFunctions) {
        // A function that hands the rewritten request on gets the answer
        // back through a call rather than a pass-through, so that its
        // reply holds only the registers it names: the DigiBoard driver
        // gives back in BX, CX and AH what it was asked with.
        if (kFunctions[function](request, digiBoard, record) == RequestEnd::PassThrough) CallLower(frame, digiBoard.Driver);
        // AX alone, the answer of most functions, without a call.
        uint8_t returns = kReturns[function];
        if (returns == kReturnsAX) {
            request.Caller.AX = frame.AX;
        } else {
            ReturnRegistersAsNamed(request, returns);
        }
        return RequestEnd::Reply;
    }
    if (function == 0x7E || function == 0x7F) {
        // 7Eh and 7Fh answer in AX and BX where served; here the refusal
        // in AX, and BX as passed.
        request.Caller.AX = 0xFFFF;
    }
    // Any other number: the caller's registers, unchanged.
    return RequestEnd::Reply;
}

}  // namespace tavrix
