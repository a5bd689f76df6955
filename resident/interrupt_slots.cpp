// Undoing hooks: at program end, and when a resident copy unloads itself.
#include "resident/interrupt_slots.h"

#include "resident/resident_dos.h"

namespace {
bool InRange(uint8_t slot) { return slot >= 1 && slot <= kSlotCount; }
}  // namespace

void UnhookInterrupt(uint8_t slot) {
    if (!InRange(slot)) return;
    InterruptSlot& s = InterruptSlotTable[slot - 1];
    if (!s.InUse) return;
    ResidentSetVector(s.Vector, s.Previous);
    s.InUse = 0;
    s.Previous = FarPtr{0, 0};
}

void UnhookAll() {
    for (uint8_t slot = kSlotCount; slot >= 1; --slot) UnhookInterrupt(slot);
}
