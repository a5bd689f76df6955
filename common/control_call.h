#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/far_memory.h"
#include "common/port_control_record.h"
#include "common/register_frame.h"
#include "common/request.h"

// The private call (AX = 55AAh) through which another program switches a
// port between its two interfaces and learns the address of its record.
// Both drivers read the command byte, BL, alike: 00h to 03h are commands,
// bit 0 names the interface the port's callers get (1 the FOSSIL one, 0
// the DigiBoard one), bit 1 asks for the port's settings to be locked;
// any other value changes nothing and gets the reply alone.  The command
// that gives the interface a driver translates starts a fresh record:
// FunctionsUsed cleared, then the mode, then SettingsLocked from bit 1.
// The other changes the mode alone, so that what was used and whether it
// was locked stay readable.
constexpr uint8_t kControlFossilInterfaceBit = 0x01;
constexpr uint8_t kControlLockBit = 0x02;
constexpr uint8_t kHighestControlCommand = 0x03;

// The reply's registers: AX, ES:BX, CX and SI.
constexpr uint8_t kControlCallReturns = kReturnsAX | kReturnsBX | kReturnsCX | kReturnsSI | kReturnsES;

// What a driver tells the control call, as a struct of its own (Rules):
//   State                   its state type
//   kTranslatedInterface    bit 0 of the command that switches translation on
//   kTranslationMode        FossilMode while the driver translates, and
//   kPassThroughMode        while it passes calls through
//   kLockedPassThroughIsCommand
//                           whether a pass-through command with the lock
//                           bit is one: a lock asks for settings that the
//                           driver then does not handle, and a driver may
//                           rather change nothing
//   Port(frame)             the port the call names
//   SetRecordAddress(frame, record)
//                           ES:BX := the record's far address, the way
//                           the driver's other replies set an address
// and, in its namespace:
//   bool MayTranslate(const State&, PortNumber port)
//                           asked before translation is switched on; false
//                           refuses the call with AX = FFFFh
//   void NoteControlCall(State&)
//                           once the port is known to have a record
//   void LeaveTranslation(State&, PortNumber port)
//                           before the mode goes back to pass-through

// A nested request's fast path may read the record between two of the
// writes: keep the compiler from reordering them, so it sees them in the
// order made.
[[gnu::always_inline]] inline void KeepControlWriteOrder() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// The control call on the frame.  A port the driver has no record for is
// refused with AX = FFFFh, with nothing behind the table touched.
template <class Rules>
[[gnu::always_inline]] inline void ServeControlCall(RegisterFrame& frame, typename Rules::State& state) {
    PortNumber port = Rules::Port(frame);
    if (port > kHighestPort) {
        frame.AX = kControlCallRefusedAX;
        return;
    }
    NoteControlCall(state);
    PortControlRecord& record = state.PortTable[port];
    uint8_t command = frame.BL;
    if (command <= kHighestControlCommand) {
        if ((command & kControlFossilInterfaceBit) == Rules::kTranslatedInterface) {
            if (!MayTranslate(state, port)) {
                frame.AX = kControlCallRefusedAX;
                return;
            }
            // Down from the last bit to the mode byte, and through the one
            // pointer: the compiler would work the record's address out
            // afresh for each of the writes after a fence.
            uint8_t* byte = &record.FunctionsUsed[sizeof record.FunctionsUsed - 1];
            for (; byte != &record.FossilMode; --byte) *byte = 0x00;
            KeepControlWriteOrder();
            *byte = Rules::kTranslationMode;
            KeepControlWriteOrder();
            // bit 1, the lock, of 00h to 03h
            byte[offsetof(PortControlRecord, SettingsLocked)] = command >> 1;
        } else if (Rules::kLockedPassThroughIsCommand || !(command & kControlLockBit)) {
            LeaveTranslation(state, port);
            record.FossilMode = Rules::kPassThroughMode;
        }
    }
    Rules::SetRecordAddress(frame, record);
    frame.AX = kControlCallReplyAX;
    frame.CX = kControlCallReplyCX;
    frame.SI = 0x0000;
}
