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

// The slot of the INT 08h hook.
constexpr uint8_t kTimerSlot = 17;

// xirvat's start-up after the run time's own: the resident support, the
// info buffer, the PORTS=n keyword, the report, the port tables and the
// output areas the keyword gives, INT 14h hooked with
// requestEntry (which starts with a FOSSIL signature: its highest
// function number is set to the driver's), INT 08h hooked with the tick's
// entry, and going resident.  The
// program ends here with kExitAlreadyInstalled when a copy of xirvat
// answers on INT 14h, with kExitNoLowerDriver when PORTS=n is out of
// range or there is nothing to stand on, all before anything is hooked, and with kExitNotResident
// when going resident failed, after saying so; that end puts every hooked
// vector back.
void XirvatStart(XirvatState& state, FarPtr requestEntry, const TickEntries& tick);

}  // namespace xirvat
