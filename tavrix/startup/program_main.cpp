// TAVRIX.COM: the FOSSIL driver over the DigiBoard driver.
#include "dos/help_switch.h"
#include "dos/program.h"
#include "dos/runtime.h"
#include "tavrix/dos/driver_state.h"
#include "tavrix/startup/tavrix_start.h"

namespace {

const char* const kHelp[] = {
    "Usage: TAVRIX [first-channel]",
    "  The FOSSIL driver over the DigiBoard driver. It asks the DigiBoard",
    "  driver for its channels from first-channel (0 to 24, default 0) on",
    "  and goes resident; PORTMODE then switches its ports to FOSSIL.",
    "Exit codes: 0 installed, 1 Unable to install TSR manager,",
    "  2 the DigiBoard driver did not answer as expected, or the first",
    "  channel is out of range, 3 already installed, 4 could not go",
    "  resident, 8 not enough memory, 9 needs an 80386 or later processor",
    "Example: TAVRIX 8",
};

}  // namespace

extern "C" void ProgramMain() {
    AnswerHelpSwitch(kHelp);
    FarPtr entry = FarAddressOf(reinterpret_cast<const void*>(&tavrix::Int14Entry));
    tavrix::TavrixStart(tavrix::DriverState, entry);
}
