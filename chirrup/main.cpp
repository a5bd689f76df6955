// chirrup: tests a FOSSIL driver with the caller on line.
#include "chirrup/int14_fossil_link.h"
#include "chirrup/port_selection.h"
#include "chirrup/test_menu.h"
#include "dos/help_switch.h"
#include "dos/program.h"

namespace {

const char* const kHelp[] = {
    "Usage: CHIRRUP [port]",
    "  Tests a FOSSIL port with the caller on line. port is the Wildcat",
    "  port number, 1 for FOSSIL port 0; without it CHIRRUP takes WCPORTID.",
    "Exit codes: 0 the caller quit or hung up, 1 HALTED! (no usable port),",
    "  8 not enough memory, 9 needs an 80386 or later processor",
    "Example: CHIRRUP 1",
};

}  // namespace

extern "C" void ProgramMain() {
    AnswerHelpSwitch(kHelp);
    uint16_t fossilPort = SelectFossilPort();
    RequireFossilDriver();
    AnnounceFossilPort(fossilPort);
    RequirePortServed(fossilPort);
    Int14FossilLink link(fossilPort);
    static TestMenu menu(link, fossilPort);
    menu.Run();
}
