#pragma once
#include <stdint.h>

#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

// Calls the FOSSIL driver with AX set and the frame's other registers as
// they stand; its results come back into the frame.
void CallFossil(XirvatState& state, RegisterFrame& frame, uint16_t ax);

// Takes the received-data flag from the line status in AH of a FOSSIL
// status reply.
void RecordDataWaiting(XirvatState& state, const RegisterFrame& frame, unsigned port);

// FOSSIL status (AX := 0300h, DX as it stands), with the flag recorded.
void CallFossilStatus(XirvatState& state, RegisterFrame& frame, unsigned port);

// ES and the given offset register of the frame := the far address of
// object.  One copy: FarAddressOf's answer comes back through memory.
void SetFarAddress(RegisterFrame& frame, uint16_t& offsetRegister, const volatile void* object);

// The word at the given offset of the FOSSIL information block buffer.
uint16_t InfoBlockWord(const XirvatState& state, uint16_t at);

constexpr uint16_t kFossilStatus = 0x0300;
constexpr uint8_t kLineDataReady = 0x01;  // line status bit: received data waiting
