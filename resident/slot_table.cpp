// The slot table.  A program that can unload itself keeps it resident; one
// that cannot only needs it until its exit actions have run.
#include "resident/interrupt_slots.h"

InterruptSlot InterruptSlotTable[kSlotCount];
