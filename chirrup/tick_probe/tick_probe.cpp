// CHIRTICK: prints the BIOS tick count at 0040:006C in decimal.  The
// emulator tests run it before and after chirrup to see how long chirrup
// took in the machine's own time, whatever the load on the host.
#include "common/bios_ticks.h"
#include "dos/program.h"
#include "dos/runtime.h"

extern "C" void ProgramMain() {
    WriteDecimal(BiosTickCount());
    WriteLineEnd();
}
