#pragma once
#include <stdint.h>

// Shows "HALTED! - " and the message on the local console, leaves the
// reader five seconds for it, and ends the program with exit code 0.
[[noreturn]] void FatalHalt(const char* message);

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
