#include "dos/program.h"
#include "dos/runtime.h"
#include "tavrix/dos/driver_state.h"
#include "tavrix/startup/tavrix_start.h"

extern "C" void ProgramMain() {
    FarPtr entry{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&tavrix::Int14Entry)), PspSegment()};
    tavrix::TavrixStart(tavrix::DriverState, entry);
}
