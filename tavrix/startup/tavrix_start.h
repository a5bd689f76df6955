#pragma once
#include "common/far_memory.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

// The whole start-up of tavrix over the DigiBoard driver: the resident
// support, the report of what the driver serves, and the installation of
// requestEntry on INT 14h with state as its resident data.  A copy of
// tavrix already on INT 14h ends the program with exit code 3, after the
// banner and before the probe.  When going resident fails it says so and
// ends the program with exit code 4; that end puts every hooked vector
// back.
void TavrixStart(TavrixState& state, FarPtr requestEntry);

// The installation on its own, once the report is out: every port into
// pass-through, INT 14h hooked in the driver's slot with LowerDriver
// holding the handler it displaced, and the program made resident, or
// ended with exit code 4.
void InstallTavrix(TavrixState& state, FarPtr requestEntry);

}  // namespace tavrix
