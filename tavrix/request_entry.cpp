#include "tavrix/request_entry.h"

#include "tavrix/control_call.h"
#include "tavrix/fossil_functions.h"

namespace tavrix {

namespace {
// A nested request on the same port may set a bit in the same byte.  On
// one processor an OR into memory is one instruction, which no interrupt
// splits.  No LOCK prefix: g++ -m16 puts the address-size prefix before it,
// and DOSBox then runs the OR with the wrong address.
inline void RecordFunction(PortControlRecord& record, uint8_t function) {
    record.FunctionsUsed[function >> 3] |= static_cast<uint8_t>(1u << (function & 7));
}
}  // namespace

RequestEnd RequestEntry(RegisterFrame& frame, TavrixState& state) {
    if (frame.AX == kControlCallAX) {
        ControlCall(frame, state);
        return RequestEnd::Reply;
    }
    uint8_t port = frame.DL;
    if (port > kHighestPort) return RequestEnd::PassThrough;
    PortControlRecord& record = state.PortTable[port];
    if (record.FossilMode == 0x00) return RequestEnd::PassThrough;
    RecordFunction(record, frame.AH);
    return ServeFossilFunction(frame, state, port);
}

}  // namespace tavrix
