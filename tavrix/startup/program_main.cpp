#include "dos/program.h"
#include "dos/runtime.h"
#include "tavrix/dos/driver_state.h"
#include "tavrix/startup/tavrix_start.h"

extern "C" void ProgramMain() {
    FarPtr entry{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&TavrixInt14)), PspSegment()};
    TavrixStart(TavrixDriverState, entry);
}
