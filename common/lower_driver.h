#pragma once
#include "common/far_memory.h"
#include "common/register_frame.h"

// How a request handler ends: with the frame as the reply, or by handing
// the frame, as it stands, to the lower driver, whose answer is the reply.
enum class RequestEnd : uint8_t { Reply, PassThrough };

// Runs the handler at lowerDriver as by a software interrupt with the
// frame's AX, BX, CX, DX, SI, DI, BP, DS, ES and low flag byte, and writes
// the registers it returns back into the frame.  The frame's Flags are
// never changed, so they stay the caller's.  In DOS this is
// CallPreviousHandler.
void CallLower(RegisterFrame& frame, FarPtr lowerDriver);
