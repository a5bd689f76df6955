#pragma once
#include "common/far_memory.h"

// Sets TimerPatchPending when the timer handler at handler carries the
// marker and patches every marked comparison found in its first bytes;
// TimerPatchPending stays set when none was found.
void ApplyTimerPatch(FarPtr handler);
