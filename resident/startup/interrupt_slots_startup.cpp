// The start-up half of the slot table: set-up, hooking and the exit action.
#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/interrupt_slots.h"

namespace {
ExitAction gActionBeforeSlotTable = nullptr;
}  // namespace

void InitInterruptSlots() {
    for (InterruptSlot& s : InterruptSlotTable) s = InterruptSlot{};
    gActionBeforeSlotTable = RegisterExitAction(SlotTableExitAction);
}

bool HookInterrupt(uint8_t vector, uint8_t slot, FarPtr handler) {
    if (slot < 1 || slot > kSlotCount) return false;
    InterruptSlot& s = InterruptSlotTable[slot - 1];
    if (s.InUse) return false;
    s.Vector = vector;
    s.Previous = DosGetVector(vector);
    DosSetVector(vector, handler);
    s.Handler = handler;
    s.InUse = 1;
    return true;
}

FarPtr SlotPrevious(uint8_t slot) {
    if (slot < 1 || slot > kSlotCount) return FarPtr{0, 0};
    return InterruptSlotTable[slot - 1].Previous;
}

void SlotTableExitAction() {
    RegisterExitAction(gActionBeforeSlotTable);
    UnhookAll();
}
