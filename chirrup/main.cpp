// chirrup: tests a FOSSIL driver with the caller on line.
#include "chirrup/int14_fossil_link.h"
#include "chirrup/port_selection.h"
#include "chirrup/test_menu.h"
#include "dos/program.h"

extern "C" void ProgramMain() {
    uint16_t fossilPort = SelectFossilPort();
    RequireFossilDriver();
    AnnounceFossilPort(fossilPort);
    Int14FossilLink link(fossilPort);
    static TestMenu menu(link, fossilPort);
    menu.Run();
}
