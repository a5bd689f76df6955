// The slot table.  Setting it up, hooking and the exit action are start-up
// work; undoing hooks is also done by a resident copy that unloads itself,
// so the table and the unhooking stay resident only in a program that can.
#include "resident/interrupt_slots.h"

#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/resident_dos.h"
#include "resident/transient.h"

TRANSIENT_DATA_WITHOUT_POPUPS(InterruptSlotTable) InterruptSlot InterruptSlotTable[kSlotCount];

namespace {
TRANSIENT_DATA(gActionBeforeSlotTable) ExitAction gActionBeforeSlotTable = nullptr;

TRANSIENT_WITHOUT_POPUPS(InRange) bool InRange(uint8_t slot) { return slot >= 1 && slot <= kSlotCount; }
}  // namespace

TRANSIENT(InitInterruptSlots) void InitInterruptSlots() {
    for (InterruptSlot& s : InterruptSlotTable) s = InterruptSlot{};
    gActionBeforeSlotTable = RegisterExitAction(SlotTableExitAction);
}

TRANSIENT(HookInterrupt) bool HookInterrupt(uint8_t vector, uint8_t slot, FarPtr handler) {
    if (!InRange(slot)) return false;
    InterruptSlot& s = InterruptSlotTable[slot - 1];
    if (s.InUse) return false;
    s.Vector = vector;
    s.Previous = DosGetVector(vector);
    DosSetVector(vector, handler);
    s.Handler = handler;
    s.InUse = 1;
    return true;
}

TRANSIENT(SlotPrevious) FarPtr SlotPrevious(uint8_t slot) {
    if (!InRange(slot)) return FarPtr{0, 0};
    return InterruptSlotTable[slot - 1].Previous;
}

TRANSIENT(HandlerBelowSlot) FarPtr HandlerBelowSlot(uint8_t slot, uint8_t vector) {
    if (InRange(slot)) {
        const InterruptSlot& s = InterruptSlotTable[slot - 1];
        if (s.InUse && s.Vector == vector) return s.Previous;
    }
    return DosGetVector(vector);
}

TRANSIENT(SlotTableExitAction) void SlotTableExitAction() {
    RegisterExitAction(gActionBeforeSlotTable);
    UnhookAll();
}

TRANSIENT_WITHOUT_POPUPS(UnhookInterrupt) void UnhookInterrupt(uint8_t slot) {
    if (!InRange(slot)) return;
    InterruptSlot& s = InterruptSlotTable[slot - 1];
    if (!s.InUse) return;
    ResidentSetVector(s.Vector, s.Previous);
    s.InUse = 0;
    s.Previous = FarPtr{0, 0};
}

TRANSIENT_WITHOUT_POPUPS(UnhookAll) void UnhookAll() {
    for (uint8_t slot = kSlotCount; slot >= 1; --slot) UnhookInterrupt(slot);
}
