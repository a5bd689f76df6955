#include "tavrix/request_entry.h"

#include <stddef.h>

#include "common/request_start.h"
#include "tavrix/control_call.h"
#include "tavrix/dispatch.h"
#include "tavrix/routes.h"

namespace tavrix {

namespace {
constexpr uint8_t kFunctionBit[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
}  // namespace

// The path of every character: the fewest values kept live, since the
// compiled code has few registers and each one kept costs a push and a pop.
RequestEnd RequestEntry(Request& request, TavrixState& state) {
    RequestEnd end;
    PortControlRecord* translated = TranslatedRecord<ControlCallRules>(request, state, end);
    if (translated == nullptr) return end;
    RegisterFrame& frame = request.Frame;
    uint8_t* record = &translated->FossilMode;  // the record's first byte
    // A nested request on the same port may set a bit in the same byte.
    // On one processor an OR into memory is one instruction, which no
    // interrupt splits.  No LOCK prefix: g++ -m16 puts the address-size
    // prefix before it, and DOSBox then runs the OR with the wrong address.
    unsigned recorded = frame.AH;
    record[offsetof(PortControlRecord, FunctionsUsed) + (recorded >> 3)] |= kFunctionBit[recorded & 7];
    // Read again rather than kept: one register fewer to save and restore.
    unsigned function = frame.AH;
    if (OnRoute<kHandOnFunctions>(function)) return RequestEnd::PassThrough;
    // The one lower call of 02h is its handler in the table, ReceiveCharacter:
    // the DOS entry serves the route itself, so no test here pays for it.
    return ServeFossilFunction(request, LinkOf(state), *translated);
}

}  // namespace tavrix
