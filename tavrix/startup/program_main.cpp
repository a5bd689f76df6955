// TAVRIX.COM: the FOSSIL driver over the DigiBoard driver.
#include "dos/program.h"
#include "dos/runtime.h"
#include "tavrix/dos/driver_state.h"
#include "tavrix/startup/tavrix_start.h"

extern "C" void ProgramMain() {
    FarPtr entry = FarAddressOf(reinterpret_cast<const void*>(&tavrix::Int14Entry));
    tavrix::TavrixStart(tavrix::DriverState, entry);
}
