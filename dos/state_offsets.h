#pragma once
#include "common/driver_layout.h"
#include "dos/asm_offsets.h"
#include "dos/request_stacks.h"

// The state offsets every driver's entry reads (dos/request_entry.inc):
// the port table and the lower-driver vector; and its private stacks: the
// size of a level, and that they come last.  A driver's state_offsets.cpp
// emits these, then its own.
template <class State>
[[gnu::always_inline]] inline void EmitDriverStateOffsets() {
    static_assert(HasDriverStateLayout<State>(), "the state opens as every driver's does");
    ASM_OFFSET(STATE_PORT_TABLE, State, PortTable);
    ASM_OFFSET(STATE_LOWER_DRIVER, State, LowerDriver);
    ASM_CONSTANT(REQUEST_STACK_SIZE, RequestStacksOf<State>::kSize);
    ASM_CONSTANT(REQUEST_STACKS_LAST, 1);
}
