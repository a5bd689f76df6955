#include "xirvat/control_call.h"

#include "common/port_control_record.h"
#include "xirvat/lower_calls.h"
#include "xirvat/tick_flush.h"

namespace xirvat {

void ControlCall(RegisterFrame& frame, XirvatState& state) {
    if (frame.DX > kHighestPort) {
        // No record to hand out: refuse rather than touch what lies beyond the table.
        frame.AX = 0xFFFF;
        return;
    }
    // From the first control call on every pass-through is counted until it
    // returns, so that a timer tick can tell when the FOSSIL driver is free.
    state.PassThroughTarget = state.CountingPassThrough;
    unsigned port = frame.DX;
    PortControlRecord& record = state.PortTable[port];
    uint8_t command = frame.BL;
    if (command <= 0x03) {
        if (command & 0x01) {
            // FOSSIL-mode calls go straight to the driver from now on, so what
            // the port holds goes first.  Inside another request the held
            // characters may be in use: the next timer tick sends them.
            if (HasOutputArea(state, port) && state.OutputAreas[port].PendingCount != 0 && FossilDriverFree(state)) {
                FlushOutsideRequests(state, port);
            }
            record.FossilMode = 0x01;
        } else {
            if (!HasOutputArea(state, port)) {
                // DigiBoard mode holds characters in the port's area, which
                // PORTS=n left out of the resident part: the port stays FOSSIL.
                frame.AX = 0xFFFF;
                return;
            }
            record.FossilMode = 0x00;
            record.SettingsLocked = command >> 1;
            for (uint8_t& bits : record.FunctionsUsed) bits = 0;
        }
    }
    SetFarAddress(frame, &record, frame.BX);
    frame.AX = kControlCallReplyAX;
    frame.CX = kControlCallReplyCX;
    frame.SI = 0x0000;
}

}  // namespace xirvat
