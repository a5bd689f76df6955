#pragma once
#include <stdint.h>

// The request entry's private stacks are linked last of the resident data
// (dos/com_layout.ld).  A driver that keeps less of its resident data than
// was linked moves them down to where what it keeps ends: they then start
// at the first doubleword boundary from start, every word of code and
// data that names a place on them (dos/stack_address.inc) is moved with
// them, and the result is their new end, up to which the driver must stay
// resident.  Before the entry is hooked: nothing may be on them.
uint8_t* MoveRequestStacks(uint8_t* start);
