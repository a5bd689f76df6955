#include "tavrix/control_call.h"

namespace tavrix {

namespace {
constexpr uint8_t kPassThroughCommand = 0x00;
constexpr uint8_t kFossilModeCommand = 0x01;
constexpr uint8_t kLockedFossilModeCommand = 0x03;
constexpr uint8_t kLockBit = 0x02;

// A nested request may read the record between two of these writes: keep
// the compiler from reordering them, so it sees them in the order made.
inline void KeepOrder() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }
}  // namespace

void ControlCall(RegisterFrame& frame, TavrixState& state) {
    if (frame.DL > kHighestPort) {
        // There is no record to hand out, and nothing behind the table may be touched.
        frame.AX = kControlCallRefusedAX;
        return;
    }
    PortControlRecord& record = state.PortTable[frame.DL];
    uint8_t command = frame.BL;
    if (command == kPassThroughCommand) {
        // What was used and whether it was locked stay readable.
        record.FossilMode = 0x00;
    } else if (command == kFossilModeCommand || command == kLockedFossilModeCommand) {
        if (!HasChannel(state, frame.DL)) {
            // The DigiBoard driver would answer the FOSSIL functions of a
            // port it does not serve with nothing but garbage.
            frame.AX = kControlCallRefusedAX;
            return;
        }
        for (uint8_t& bits : record.FunctionsUsed) bits = 0x00;
        KeepOrder();
        record.FossilMode = 0x01;
        KeepOrder();
        record.SettingsLocked = (command & kLockBit) ? 0x01 : 0x00;
    }
    FarPtr address = FarAddressOf(&record);
    frame.ES = address.Segment;
    frame.BX = address.Offset;
    frame.AX = kControlCallReplyAX;
    frame.CX = kControlCallReplyCX;
    frame.SI = 0x0000;
}

}  // namespace tavrix
