#pragma once
#include "common/port_control_record.h"
#include "common/register_frame.h"
#include "xirvat/lower_calls.h"
#include "xirvat/xirvat_state.h"

// AX = 55AAh: BL = 00h or 02h switches the port named by DX to DigiBoard
// mode with a fresh record (SettingsLocked from BL bit 1), 01h or 03h back
// to FOSSIL mode; the reply hands out the record's address.
// Compiled into the entry, its one caller: the two share the port check,
// the record's address and the way out.
[[gnu::always_inline]] inline void ControlCall(XirvatState& state, RegisterFrame& frame) {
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
