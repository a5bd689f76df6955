#pragma once
#include <stdint.h>

#include "common/text.h"

// Shows "HALTED! - " and the message on the local console, leaves the
// reader five seconds for it, and ends the program with exit code 1, so
// that a batch file can tell a halt from a caller who quit.
[[noreturn]] void FatalHalt(const char* message);
[[noreturn]] void FatalHalt(const Text& message);

// The FOSSIL port to test, from the first parameter or else from WCPORTID,
// both in Wildcat's numbering, which starts at 1.  Halts when the number
// cannot be read.  The value is not range-checked: 0 gives FFFFh.
uint16_t SelectFossilPort();

// Halts, as for a port that cannot be read, unless the INT 14h handler
// carries the FOSSIL signature (1954h at offset 6 of its entry).  Makes no
// call on INT 14h.
void RequireFossilDriver();

// The line that tells the local user which port is in use, both ways of
// numbering it.
void AnnounceFossilPort(uint16_t fossilPort);

// Activates the port (FOSSIL 04h) and halts, naming the Wildcat port
// number, unless the driver answers 1954h: a port no FOSSIL driver serves
// (a number beyond the driver's ports, or a port of a driver stack that
// is in pass-through) would answer the menu's calls with anything.  After
// a refusal nothing more is asked of that port.
void RequirePortServed(uint16_t fossilPort);
