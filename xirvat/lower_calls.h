#pragma once
#include <stdint.h>

#include "common/register_frame.h"
#include "xirvat/fossil_operations.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// Calls on the FOSSIL driver take the frame first, as CallLower does: in
// the DOS build the frame then arrives in the register CallLower wants it in.

// Calls the FOSSIL driver with the frame as it stands; its results come
// back into the frame.
void CallFossilAsPassed(RegisterFrame& frame, XirvatState& state);

// The same with AX set first.  Both out of line: an inline copy of the
// store and the call in every handler costs the resident part a paragraph.
void CallFossil(RegisterFrame& frame, XirvatState& state, uint16_t ax);

// After a FOSSIL call whose reply carries the line status: the port's
// received-data flag.
constexpr uint8_t kDataWaitingSet = 0xFF;
inline void RecordDataWaiting(PortControlRecord& record, uint8_t lineStatus) {
    record.DataWaiting = (lineStatus & kLineDataReady) ? kDataWaitingSet : 0x00;
}

// FOSSIL status (AX := 0300h, DX as it stands), with the flag recorded:
// function 03h's own body after AX is set (character_functions.cpp).
void CallFossilStatus(RegisterFrame& frame, XirvatState& state, PortNumber port);

// ES and the given offset register of the frame := the far address of
// object.  One copy: FarAddressOf's answer comes back through memory.
void SetFarAddress(RegisterFrame& frame, const volatile void* object, uint16_t& offsetRegister);

// The word at the given offset of the FOSSIL information block buffer.
uint16_t InfoBlockWord(uint16_t at, const XirvatState& state);

}  // namespace xirvat
