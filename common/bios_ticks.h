#pragma once
#include <stdint.h>

// The BIOS timer tick count at 0040:006C, read as one 32-bit value.  A host
// build reads the simulated BIOS data area, which tests can advance.
uint32_t BiosTickCount();
