#pragma once
#include "common/control_call.h"
#include "common/port_control_record.h"
#include "common/request.h"

// How every request starts in both drivers: the control call answered
// (Rules as for ServeControlCall, the driver's ControlCall found beside
// its state), and a call the driver does not translate, a number that
// names no port or a port in pass-through, handed on as it stands, by the
// same test of the mode byte as the entry's own (zero or not).  The
// record of a port in translation mode, or null with end saying how the
// request ends.
template <class Rules>
[[gnu::always_inline]] inline PortControlRecord* TranslatedRecord(Request& request, typename Rules::State& state,
                                                                   RequestEnd& end) {
    RegisterFrame& frame = request.Frame;
    if (frame.AX == kControlCallAX) {
        ControlCall(frame, state);
        ReturnRegisters(request, kControlCallReturns);
        end = RequestEnd::Reply;
        return nullptr;
    }
    end = RequestEnd::PassThrough;
    PortNumber port = Rules::Port(frame);
    if (port > kHighestPort) return nullptr;
    PortControlRecord& record = state.PortTable[port];
    bool translated = Rules::kTranslationMode != 0 ? record.FossilMode != 0x00 : record.FossilMode == 0x00;
    return translated ? &record : nullptr;
}
