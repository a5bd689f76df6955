#pragma once
#include <stdint.h>

// The exit codes of both drivers' start-up, for batch files.  0 is
// installed, or the help text.
constexpr uint8_t kExitNoManager = 1;         // "Unable to install TSR manager"
// The driver to stand on did not answer as one (tavrix: the DigiBoard
// driver, or a first channel out of range; xirvat: the FOSSIL driver, or
// PORTS=n out of range); nothing installed.
constexpr uint8_t kExitNoLowerDriver = 2;
constexpr uint8_t kExitAlreadyInstalled = 3;  // a copy answers on INT 14h; nothing installed
// DOS did not keep the program; nothing stays hooked.  A batch file must
// not take such a driver for loaded.
constexpr uint8_t kExitNotResident = 4;
