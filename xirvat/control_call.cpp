#include "xirvat/control_call.h"

#include "common/port_control_record.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

void ControlCall(RegisterFrame& frame, XirvatState& state) {
    if (frame.DX > kHighestPort) {
        // No record to hand out: refuse rather than touch what lies beyond the table.
        frame.AX = 0xFFFF;
        return;
    }
    PortControlRecord& record = state.PortTable[frame.DX];
    uint8_t command = frame.BL;
    if (command <= 0x03) {
        if (command & 0x01) {
            record.FossilMode = 0x01;
        } else {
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
