#pragma once
#include "tavrix/tavrix_state.h"

// The one TavrixState of the resident driver.  Unmangled, because the
// request entry in assembly tests the port records and jumps through the
// lower-driver vector in it by name.
extern "C" TavrixState TavrixDriverState;

// The INT 14h entry (resident_entry.S).
extern "C" void TavrixRequestEntry();
