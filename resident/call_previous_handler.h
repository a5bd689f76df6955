#pragma once
#include "common/far_memory.h"
#include "common/register_frame.h"

// Calls target as if by a software interrupt with the frame's AX, BX, CX,
// DX, SI, DI, BP, DS, ES and the low byte of its Flags, then writes the
// registers the target returned back into those fields.  The frame's Flags
// are never written: they stay the caller's.
// The caller's interrupt state is restored on return.  Inside a driver
// request the target runs on the stack of the program that made the
// request; elsewhere it runs on the current stack.
extern "C" void CallPreviousHandlerFar(RegisterFrame* frame, uint32_t target);

inline void CallPreviousHandler(RegisterFrame& frame, FarPtr target) {
    CallPreviousHandlerFar(&frame, uint32_t{target.Segment} << 16 | target.Offset);
}
