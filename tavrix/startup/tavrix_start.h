#pragma once
#include "common/far_memory.h"
#include "resident/exit_codes.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The whole start-up of tavrix over the DigiBoard driver
// (resident/startup/driver_start.h): the resident support, the report of
// what the driver serves, and the installation of requestEntry on INT 14h
// with state as its resident data.  A copy of tavrix already on INT 14h
// ends the program with exit code 3, after the banner and before the
// probe; a DigiBoard driver that does not answer as expected, with exit
// code 2.  When going resident fails it says so and ends the program with
// exit code 4; that end puts every hooked vector back.
[[noreturn]] void TavrixStart(TavrixState& state, FarPtr requestEntry);

// The state as installation leaves it: every port in pass-through with a
// record of zeros, the name.  The channels are the report's.
void SetUpDriverState(TavrixState& state);

// INT 14h hooked in the driver's slot with LowerDriver holding the handler
// it displaced; false when the hook failed.
bool HookRequestEntry(TavrixState& state, FarPtr requestEntry);

}  // namespace tavrix
