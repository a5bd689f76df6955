// XIRVAT.COM: the DigiBoard-style adapter over a FOSSIL driver.
#include "dos/program.h"
#include "dos/runtime.h"
#include "xirvat/dos/driver_state.h"
#include "xirvat/startup/xirvat_start.h"

extern "C" void ProgramMain() {
    FarPtr entry = FarAddressOf(reinterpret_cast<const void*>(&xirvat::Int14Entry));
    xirvat::TickEntries tick{FarAddressOf(reinterpret_cast<const void*>(&xirvat::XirvatTimerEntry)),
                             FarAddressOf(reinterpret_cast<const void*>(&xirvat::XirvatCountingPassThrough)),
                             &xirvat::PreviousTimerHandler};
    xirvat::XirvatStart(xirvat::DriverState, entry, tick);
}
