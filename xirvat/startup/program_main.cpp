// XIRVAT.COM: the DigiBoard-style adapter over a FOSSIL driver.
#include "dos/program.h"
#include "dos/runtime.h"
#include "xirvat/resident_glue.h"
#include "xirvat/startup/xirvat_start.h"

extern "C" void ProgramMain() {
    FarPtr entry = FarAddressOf(reinterpret_cast<const void*>(&AdapterEntryDos));
    uint8_t exitCode = StartXirvat(Xirvat, entry);
    if (exitCode != 0) Halt(exitCode);
}
