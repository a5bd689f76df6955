#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// Finding this project's drivers on INT 14h (see common/driver_layout.h).

// The name of the driver whose state opens at state ("Tavrix" or
// "Xirvat"), or null when the bytes there are neither.  Only a state that
// lies whole in its segment, beyond the PSP's fields that DOS uses, is
// read.
const char* DriverNameAtState(FarPtr state);

// The state of the driver whose INT 14h entry is at entry, when that entry
// is one of this project's drivers.
bool DriverStateAtEntry(FarPtr entry, FarPtr& state);

// Whether a copy of the driver called name lies anywhere in the chain of
// this project's drivers on INT 14h.  The driver on top is asked by the
// control call for port 0 with command 04h, which changes nothing in
// either driver; anything else on INT 14h leaves AX as it was, and then
// nothing is read.  From each of the drivers found, the walk follows its
// lower-driver vector, as long as that leads to one of them again, for at
// most kMostDriverLinks links, so that a loop cannot hang start-up.
constexpr uint8_t kMostDriverLinks = 8;
bool SameDriverInstalled(const char* name);
