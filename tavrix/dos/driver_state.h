#pragma once
#include "tavrix/tavrix_state.h"

// The one TavrixState of the resident driver.  Unmangled, because the
// request entry in assembly tests the port records and jumps through the
// lower-driver vector in it by name.
extern "C" TavrixState TavrixDriverState;

// The INT 14h handler (resident_entry.S): the FOSSIL signature, then the
// request entry.
extern "C" void TavrixInt14();
