#pragma once
#include <stdint.h>

// The request entry's private stacks (dos/request_entry.inc), end to end,
// one per nesting level.  CallPreviousHandler tells the level it runs on
// by comparing with the boundary between the two.  A level holds the
// request logic's deepest use (about 120 bytes), the 36-byte copy of the
// caller's registers kept for the reply, and at least 128 bytes more for
// hardware interrupts that arrive meanwhile.
constexpr uint16_t kRequestStackSize = 284;
constexpr uint16_t kRequestStackLevels = 2;
static_assert(kRequestStackSize % 4 == 0, "each level's top stays doubleword aligned");
static_assert(kRequestStackLevels == 2, "CallPreviousHandler tells two levels apart");
