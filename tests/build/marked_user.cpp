// Resident code that calls a function marked transient in its own file:
// the link must refuse this too, so the call must stay a call and not
// become a resident copy of the function.
#include "resident/transient.h"

TRANSIENT(MarkedStartupOnly) int MarkedStartupOnly(int x) { return x * 3 + 1; }
extern "C" int MarkedCaller(int x) { return MarkedStartupOnly(x); }
