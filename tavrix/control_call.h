#pragma once
#include "common/control_call.h"
#include "common/register_frame.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The control call (common/control_call.h) for the port in DL: tavrix
// translates the FOSSIL interface.  A DIGI LOCK (02h) is no command: the
// lock belongs to the FOSSIL functions, which a port in pass-through does
// not get.
struct ControlCallRules {
    using State = TavrixState;
    static constexpr uint8_t kTranslatedInterface = kControlFossilInterfaceBit;
    static constexpr uint8_t kTranslationMode = 0x01;
    static constexpr uint8_t kPassThroughMode = 0x00;
    static constexpr bool kLockedPassThroughIsCommand = false;
    static PortNumber Port(const RegisterFrame& frame) { return frame.DL; }
    static void SetRecordAddress(RegisterFrame& frame, const PortControlRecord& record) {
        FarPtr address = FarAddressOf(&record);
        frame.ES = address.Segment;
        frame.BX = address.Offset;
    }
};

// The DigiBoard driver would answer the FOSSIL functions of a port it does
// not serve with nothing but garbage.
inline bool MayTranslate(const TavrixState& state, PortNumber port) { return HasChannel(state, port); }
inline void NoteControlCall(TavrixState&) {}
inline void LeaveTranslation(TavrixState&, PortNumber) {}

void ControlCall(RegisterFrame& frame, TavrixState& state);

}  // namespace tavrix
