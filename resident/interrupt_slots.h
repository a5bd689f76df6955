#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// Every interrupt vector the drivers take over is hooked in one of twenty
// numbered slots, which remember what the vector held before, so that one
// hook or all of them can be undone: at every program end (through the
// table's exit action) and when a resident copy unloads itself.
//
// Slot numbers are fixed for the whole system: 1 to 11 belong to the
// resident manager (resident_manager.h), 16 to the driver's INT 14h request
// entry; 12 to 15 and 17 to 20 are free.  UnhookAll works from slot 20 down,
// so a vector hooked twice must be hooked in the lower slot first (INT 14h:
// slot 6 by the manager, then slot 16 by the driver).

struct InterruptSlot {
    uint8_t Vector;
    FarPtr Previous;  // the vector's value just before the hook; null once unhooked
    FarPtr Handler;   // what the hook put in its place
    uint8_t InUse;
} __attribute__((packed));
static_assert(sizeof(InterruptSlot) == 10, "a slot is 10 bytes");

constexpr uint8_t kSlotCount = 20;
constexpr uint8_t kDriverEntrySlot = 16;

// Slot n is element n - 1.  Resident in a program that can unload itself.
extern InterruptSlot InterruptSlotTable[kSlotCount];

// Clears every slot and registers SlotTableExitAction.  Once, at start.
void InitInterruptSlots();
// Hooks vector in slot (1 to 20) with handler; false, with nothing
// changed, for a slot out of range or in use.
bool HookInterrupt(uint8_t vector, uint8_t slot, FarPtr handler);
// Puts the slot's vector back to its previous value, whatever the vector
// holds now.  Free and out-of-range slots are skipped.
void UnhookInterrupt(uint8_t slot);
void UnhookAll();  // slots 20 down to 1
// Registers the exit action that InitInterruptSlots displaced, then
// UnhookAll.
void SlotTableExitAction();
// The slot's previous field (null for a free slot or one out of range):
// after hooking INT 14h in kDriverEntrySlot, the driver's lower driver.
FarPtr SlotPrevious(uint8_t slot);

// What runs below the slot's hook on vector: the vector's value before
// the hook when the slot holds one on vector, else the vector itself.
// Start-up only.
FarPtr HandlerBelowSlot(uint8_t slot, uint8_t vector);
