#pragma once
#include <stdint.h>

#include "common/text.h"

namespace xirvat {

// PORTS=n, in capitals as DEL, in any place on the command line: ports 0
// to n - 1 get an output area, and only they can be switched to DigiBoard
// mode; the areas of the others are not kept resident.  Without it all
// 25 ports have one.

// One command-line word: false when it is not the keyword.  For the
// keyword true, with ports = n, or 0 when what follows "PORTS=" is not a
// number from 1 to 25.
bool ReadPortsWord(const Text& word, uint8_t& ports);

// The keyword's n from the command line, 25 without it.  A bad value ends
// the program with kExitNoLowerDriver after saying so; nothing is hooked
// by then.
uint8_t PortsFromCommandLine();

}  // namespace xirvat
