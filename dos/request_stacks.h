#pragma once
#include <stdint.h>

// The request entry's private stacks (dos/request_entry.inc), end to end,
// one per nesting level.  CallPreviousHandler finds the top of the level
// it runs on by rounding up to the size, so the size is a power of two.
constexpr uint16_t kRequestStackSize = 256;
constexpr uint16_t kRequestStackLevels = 2;
static_assert((kRequestStackSize & (kRequestStackSize - 1)) == 0, "a stack's top is found by rounding up");
