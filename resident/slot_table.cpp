// The slot table itself stays in the resident image for as long as the
// program is resident, whether or not the program can unload.
#include "resident/interrupt_slots.h"

InterruptSlot InterruptSlotTable[kSlotCount];
