#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/register_frame.h"

// The caller's registers as the entry keeps them for the reply, beside the
// frame: the frame's record without its Flags.  Lower calls work on the
// frame and leave this copy alone, so that a reply gives back what the
// caller passed in every register the function does not name.
struct CallerRegisters {
    REGISTER_RECORD_FIELDS;
};
static_assert(sizeof(CallerRegisters) == 36, "CallerRegisters is PUSHAD's 32 bytes, ES and DS");
static_assert(offsetof(CallerRegisters, BX) == offsetof(RegisterFrame, BX) - 2, "the frame's layout without Flags");
static_assert(offsetof(CallerRegisters, ES) == offsetof(RegisterFrame, ES) - 2, "the frame's layout without Flags");
static_assert(offsetof(RegisterFrame, DI) == 2 && sizeof(RegisterFrame) == 2 + sizeof(CallerRegisters),
              "the frame is its Flags, then the caller's layout");

// One request as the entry lays it out on its private stack: the frame the
// request logic reads and the lower calls write, and above it the caller's
// registers, which the reply is loaded from.  A pass-through hands the
// frame on instead.
struct Request {
    RegisterFrame Frame;
    CallerRegisters Caller;
};
static_assert(offsetof(Request, Caller) == sizeof(RegisterFrame), "the caller's registers lie right above the frame");

// The registers a function's reply consists of, as a set: the answer is
// taken from the frame into the caller's registers for these and no more.
// The flags are the frame's: lower calls never write them, so they hold
// the caller's flags and whatever the function sets itself.
enum : uint8_t {
    kReturnsNothing = 0x00,
    kReturnsAX = 0x01,
    kReturnsAH = 0x02,  // AH alone: AL comes back as passed
    kReturnsBX = 0x04,
    kReturnsBL = 0x08,  // BL alone
    kReturnsCX = 0x10,
    kReturnsDX = 0x20,
    kReturnsSI = 0x40,
    kReturnsES = 0x80,
};

// The rule every reply ends with: the registers in returns go from the
// frame into the caller's registers, and no others.
void ReturnRegistersAsNamed(Request& request, uint8_t returns);

// The same, for the busiest functions, which answer in AX or AH alone,
// without a call.
[[gnu::always_inline]] inline void ReturnRegisters(Request& request, uint8_t returns) {
    if (__builtin_constant_p(returns) && !(returns & ~(kReturnsAX | kReturnsAH))) {
        if (returns & kReturnsAX) {
            request.Caller.AX = request.Frame.AX;
        } else if (returns & kReturnsAH) {
            request.Caller.AH = request.Frame.AH;
        }
    } else {
        ReturnRegistersAsNamed(request, returns);
    }
}
