#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "resident/exit_codes.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// The timer's part in sending held characters: the INT 08h handler, which
// chains to the handler it finds in *previousTimer, and the counting path
// that calls passed through take from the first control call on.
struct TickEntries {
    FarPtr TimerEntry;
    FarPtr CountingPassThrough;
    FarPtr* PreviousTimer;
};

// Moves the private request stacks to the first doubleword boundary from
// start and gives their new end (DOS: dos/startup/request_stacks_move.h).
using MoveStacks = uint8_t* (*)(uint8_t* start);

// The slot of the INT 08h hook.
constexpr uint8_t kTimerSlot = 17;

// xirvat's start-up after the run time's own
// (resident/startup/driver_start.h): the resident support, the info
// buffer, the PORTS=n keyword, the report, the state and the output
// areas the keyword gives, the private stacks moved to follow the last of
// them (moveStacks), INT 14h hooked with requestEntry (which
// starts with a FOSSIL signature: its highest function number is set to
// the driver's), INT 08h hooked with the tick's entry, and going
// resident.  The program ends here with kExitAlreadyInstalled when a copy
// of xirvat answers on INT 14h, with kExitNoLowerDriver when PORTS=n is
// out of range or there is nothing to stand on, both before anything is hooked, and with
// kExitNotResident when going resident failed, after saying so; that end
// puts every hooked vector back.
[[noreturn]] void XirvatStart(XirvatState& state, FarPtr requestEntry, const TickEntries& tick, MoveStacks moveStacks);

// The state as installation leaves it: every port in FOSSIL mode (pass-
// through), nothing held, no data waiting, no request or pass-through
// inside, the name; the flush finds the held characters from the areas'
// address.
void SetUpDriverState(XirvatState& state);

// INT 14h hooked in the driver's slot with LowerDriver holding the handler
// it displaced, and pass-throughs going straight to it until the first
// control call; false when the hook failed.
bool HookRequestEntry(XirvatState& state, FarPtr requestEntry);

}  // namespace xirvat
