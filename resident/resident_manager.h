#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// The resident manager shared by both drivers: it tracks which DOS and
// BIOS services are busy, converts keyboard waits into checks followed by
// one read, makes the program stay resident, and can remove a resident
// copy again.
//
// A driver's ProgramMain, in this order:
//
//   InitInterruptSlots();               // interrupt_slots.h
//   InitResidentManager();              // on failure: "Unable to install TSR manager", exit code 1
//   ... start-up report, port table ...
//   if (HookInterrupt(0x14, kDriverEntrySlot, entry)) { success line }
//   state.LowerDriver = SlotPrevious(kDriverEntrySlot);
//   if (!GoResident(ResidentParagraphs(), 0)) { failure message }
//   return;                             // exit code 0; the exit actions unhook everything
//
// On DOS versions 10 and up the manager's own INT 14h wrapper (slot 6) is
// hooked first, so it becomes the driver's lower driver and sees every
// lower call.
//
// Slots used by the manager: 1 INT 05h, 2 INT 08h, 3 INT 09h, 5 INT 13h,
// 7 INT 16h, 9 INT 25h, 10 INT 26h, 11 INT 28h, and from DOS 10 on also
// 4 INT 10h, 6 INT 14h, 8 INT 17h.

// The slot of the manager's INT 14h wrapper (DOS 10 and up).
constexpr uint8_t kManagerSerialSlot = 6;

// Records the DOS state, applies the timer-handler patch, hooks the system
// interrupts and registers ResidentExitAction.  Once, after
// InitInterruptSlots.
void InitResidentManager();
void HookSystemInterrupts();  // InitResidentManager's work; a second call does nothing
// Records the DTA, PSP, keyboard type, previous handlers, DOS version and
// the InDOS and critical-error flag addresses.  1 when a critical-error
// flag address was recorded (DOS 2 and later).
uint16_t CaptureDosState();

// The current values of DOS's InDOS and critical-error bytes.
uint8_t InDosFlagValue();
uint8_t CriticalErrorFlagValue();

// Paragraphs from the PSP through the one that holds the heap top.
uint16_t ResidentParagraphs();
// Stays resident with size paragraphs; returns (always false) only when it
// could not: a marked timer handler left unpatched, size below
// ResidentParagraphs or beyond the program's memory block, or DOS refused.
bool GoResident(uint16_t size, uint8_t exitCode);
void ResidentExitAction();
// Removes a resident copy from inside itself if every one of its hooks is
// still on top (INT 05h excepted); true when it did.
bool UnloadResident();
