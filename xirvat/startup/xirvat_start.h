#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "xirvat/xirvat_state.h"

namespace xirvat {

// Exit code when no FOSSIL driver answers as one.
constexpr uint8_t kExitNoFossilDriver = 2;
// Exit code when INT 14h already leads to a copy of xirvat.
constexpr uint8_t kExitAlreadyInstalled = 3;
// Exit code when DOS did not keep the program; nothing stays hooked.
constexpr uint8_t kExitNotResident = 4;

// xirvat's start-up after the run time's own: the resident support, the
// info buffer, the report, the port tables, INT 14h hooked with
// requestEntry (which starts with a FOSSIL signature: its highest
// function number is set to the driver's), and going resident.  The
// program ends here with kExitAlreadyInstalled when a copy of xirvat
// answers on INT 14h, with kExitNoFossilDriver when there is nothing to
// stand on, both before anything is hooked, and with kExitNotResident
// when going resident failed, after saying so; that end puts every hooked
// vector back.
void XirvatStart(XirvatState& state, FarPtr requestEntry);

}  // namespace xirvat
