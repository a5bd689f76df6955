#pragma once
#include <stdint.h>

// Whether the INT 14h handler in place is a copy of the driver that asks.
// Both drivers answer the control call with the address of a port record
// in their state, and keep their name, zero-terminated, nameOffset bytes
// after the first record.  The call asks for port 0 with command 04h,
// which changes nothing in either driver; anything else on INT 14h leaves
// AX as it was, and then nothing is read.
bool SameDriverInstalled(const char* name, uint16_t nameOffset);
