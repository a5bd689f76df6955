#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "resident/manager_layout.h"

// The pop-up facility's tables and cells.  The drivers never register a
// pop-up: the tables stay zero, no hot key matches, PopupArmed is never
// set, so every handler path only passes on.  The activation machinery
// that would run a pop-up plugs in at these points:
//   TryActivatePopup, DispatchPopup    entered by a jump, IRET frame on the stack
//   TimerRequestWaiting                TimerHandler with PopupCountdown nonzero
//   IdleRequestWaiting                 IdleHandler with a request and bit 10 clear
//   HotKeyPressed                      KeyboardHandler on a hot key (AX, BX pushed)
// (resident/popup_points.S holds their stand-ins) and the C++ operations
// below.
extern "C" {

// Indexed by pop-up number - 1.
extern FarPtr PopupEntries[POPUP_COUNT];
extern FarPtr PopupStacks[POPUP_COUNT];
extern uint8_t PopupRequested[POPUP_COUNT];
extern uint8_t PopupKinds[POPUP_COUNT];
// Indexed by scan code 00h to HOT_KEY_LAST_SCAN.
extern uint8_t HotKeyTable[HOT_KEY_LAST_SCAN + 1];       // pop-up number, 0 = none
extern uint8_t HotKeyShiftTable[HOT_KEY_LAST_SCAN + 1];  // low four bits of 0040:0017

extern volatile uint8_t PopupArmed;
extern volatile uint8_t RequestedPopup;
extern volatile uint16_t PopupCountdown;  // nonzero while a request waits
extern uint16_t PopupTimeoutTicks;        // 36 at load
extern uint8_t EffectiveKind;
extern uint8_t PopupContextSwitched;      // a full-switch pop-up runs

// The presence record other resident programs find through INT 16h; never
// linked in these programs.
struct ResidentNodeRecord {
    uint8_t Reserved[10];
    FarPtr Previous;
    FarPtr Next;
};
extern ResidentNodeRecord ResidentNode;
extern uint8_t ResidentNodeLinked;

}  // extern "C"

static_assert(sizeof(ResidentNodeRecord) == 18, "the node is 18 bytes");

void ClearPopupTables();
void DisarmPopups();
void UnlinkResidentNode();
// Continues in the pop-up dispatcher after a resident copy has been ended
// from inside a pop-up.  No pop-up ever runs in these programs, so the
// stand-in has nothing to resume and returns.
void ResumePopupContext();
