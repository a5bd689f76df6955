// XIRVAT.COM: the DigiBoard-style adapter over a FOSSIL driver.
#include "dos/help_switch.h"
#include "dos/program.h"
#include "dos/runtime.h"
#include "dos/startup/request_stacks_move.h"
#include "xirvat/dos/driver_state.h"
#include "xirvat/startup/xirvat_start.h"

namespace {

// The figures here are plain text that no assertion ties to the code: 245 repeats the size of
// PortOutputArea and 25 the port count, so a change there must be made here by hand.
const char* const kHelp[] = {
    "Usage: XIRVAT [DEL] [PORTS=n]",
    "  The DigiBoard-style interface over a FOSSIL driver; goes resident.",
    "  DEL, in capitals: its receive call turns DEL (7Fh) into backspace.",
    "  PORTS=n (1 to 25, default 25): only ports 0 to n-1 can be DIGI,",
    "  and each port left out keeps 245 bytes less resident.",
    "  PORTMODE then switches its ports to DIGI.",
    "Exit codes: 0 installed, 1 Unable to install TSR manager,",
    "  2 no usable FOSSIL driver, or PORTS=n out of range, 3 already",
    "  installed, 4 could not go resident, 8 not enough memory, 9 needs",
    "  an 80386 or later processor",
    "Example: XIRVAT DEL",
};

}  // namespace

// Nothing may follow the call to XirvatStart, which does not return.
extern "C" void ProgramMain() {
    AnswerHelpSwitch(kHelp);
    FarPtr entry = FarAddressOf(reinterpret_cast<const void*>(&xirvat::Int14Entry));
    // The previous timer handler goes in by address, because its value is known only when
    // AfterHook reads the INT 08h vector. The start-up rules keep a reference to this local, which
    // stays valid since this function is never left.
    xirvat::TickEntries tick{FarAddressOf(reinterpret_cast<const void*>(&xirvat::XirvatTimerEntry)),
                             FarAddressOf(reinterpret_cast<const void*>(&xirvat::XirvatCountingPassThrough)),
                             &xirvat::PreviousTimerHandler};
    xirvat::XirvatStart(xirvat::DriverState, entry, tick, MoveRequestStacks);
}
