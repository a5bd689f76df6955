#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "resident/manager_layout.h"

// The pop-up facility: up to eight procedures of the resident program,
// each started by a hot key once the keyboard, disk, video, serial,
// printer and DOS services are idle, on a stack of its own, and for kind 1
// after switching the DOS context (PSP, DTA, break checking, Ctrl-Break,
// Ctrl-C and critical-error handling) to the resident program.
//
// The drivers register none: the tables stay zero, no hot key matches,
// PopupArmed is never set, no request is ever made, and every handler
// path only passes on.  They link none of the activation machinery either
// (RESIDENT_KEPT_SOURCES, resident/CMakeLists.txt); RegisterPopup comes
// with it.
//
// Request states: idle (PopupCountdown 0) -> waiting (hot key accepted:
// the pop-up's requested flag set, PopupCountdown = PopupTimeoutTicks) ->
// running (dispatched: PopupCountdown 0, requested flag still set) -> idle
// (the pop-up returned: requested flag clear).  A waiting request is
// dropped after PopupTimeoutTicks timer ticks on which a busy service held
// it back; ticks on which only DOS was busy do not count.
//
// The interrupt side (resident/handlers.S, resident/popup_points.S):
//   HotKeyPressed          KeyboardHandler on a hot key
//   TimerRequestWaiting    TimerHandler with PopupCountdown nonzero
//   IdleRequestWaiting     IdleHandler with a request and bit 10 clear
//   TryActivatePopup       entered by a jump, interrupt-return frame on the stack
//   DispatchPopup          likewise; runs the requested pop-up
// take their decisions from the C++ operations below, run on the
// manager's decision stack with interrupts disabled.
extern "C" {

// Indexed by pop-up number - 1.
extern FarPtr PopupEntries[POPUP_COUNT];
extern FarPtr PopupStacks[POPUP_COUNT];
extern uint8_t PopupRequested[POPUP_COUNT];
extern uint8_t PopupKinds[POPUP_COUNT];  // 0: may run while DOS is busy; else DOS idle; 1: full switch too
// Indexed by scan code 00h to HOT_KEY_LAST_SCAN.
extern uint8_t HotKeyTable[HOT_KEY_LAST_SCAN + 1];       // pop-up number, 0 = none
extern uint8_t HotKeyShiftTable[HOT_KEY_LAST_SCAN + 1];  // low four bits of 0040:0017

extern volatile uint8_t PopupArmed;
extern volatile uint8_t RequestedPopup;
extern volatile uint16_t PopupCountdown;  // nonzero while a request waits
extern uint16_t PopupTimeoutTicks;        // 36 at load
extern uint8_t EffectiveKind;             // the dispatched pop-up's kind minus PopupContextSwitched
extern uint8_t PopupContextSwitched;      // a full-switch pop-up runs
extern volatile uint8_t CriticalErrorSeen;  // set by the pop-up critical-error handler
extern volatile uint8_t CriticalErrorCode;  // the DOS error code it was given

// The presence record other resident programs find through INT 16h; never
// linked in these programs.
struct ResidentNodeRecord {
    uint8_t Reserved[10];
    FarPtr Previous;
    FarPtr Next;
};
extern ResidentNodeRecord ResidentNode;
extern uint8_t ResidentNodeLinked;

// --- Decisions of the interrupt paths (interrupts disabled) -------------
// A hot key (its table entry and shift state matched): the request is made
// when the facility is armed and no request waits or runs for it.
void AcceptHotKey(uint8_t scanCode);
// One timer tick on which a busy service held the waiting request back;
// the request is dropped when the countdown runs out.
void CountDownRequest();
// TryActivatePopup: true when the waiting request is to be dispatched now;
// then PopupArmed is clear and EffectiveKind set.  A request refused only
// because DOS is busy keeps waiting, without counting down.
bool ActivationAllowed();
// TimerHandler after the previous timer handler has run a tick for a
// waiting request (busy bit 1 set until here): true when dispatched.
bool TimerTickDone();
// IdleHandler with a waiting request: true when DOS, waiting for input, is
// not otherwise busy, so the previous INT 28h handler is wrapped.
bool IdleMayDispatch();
// IdleHandler after that wrapped call (busy bit 10 set until here): true
// when the request still waits and is dispatched now.
bool IdleTickDone();

// --- The full switch, around a kind-1 pop-up -----------------------------
// What a full switch saves, on the pop-up's stack.
struct PopupSavedContext {
    FarPtr Vectors[POPUP_SWITCHED_VECTORS];  // 02h, 1Bh, 23h, 24h, 34h to 3Fh, 75h
    FarPtr Dta;
    uint16_t Psp;
    uint8_t BreakCheck;
    uint8_t WasSwitched;  // PopupContextSwitched before this switch
};
// Busy bit 11 is set around both by the dispatcher.
void EnterPopupContext(PopupSavedContext* saved);
void LeavePopupContext(const PopupSavedContext* saved);

// Continues in the pop-up dispatcher after a resident copy has been ended
// from inside a pop-up, at the point recorded when the current pop-up was
// started.  Does not return; only meaningful while a pop-up runs.
void ResumePopupContext();

}  // extern "C"

static_assert(sizeof(ResidentNodeRecord) == 18, "the node is 18 bytes");
static_assert(sizeof(PopupSavedContext) == POPUP_SAVED_CONTEXT_SIZE, "the dispatcher reserves this much");

// Registers pop-up number (1 to 8): its entry (a far procedure that takes
// the far address of the interrupted code's RegisterFrame and removes it
// from the stack), the top of its stack (in the program's own segment: the
// dispatcher and C++ code assume SS = DS), its kind and its hot key (a scan
// code 00h to 58h and the exact shift state, the low four bits of 0040:0017)
// and arms the facility.  False, with nothing changed, before
// InitResidentManager or for a number, scan code, shift state or stack
// segment out of range.  A pop-up that may end the program must be kind 1:
// unloading closes the handles of the current PSP.
bool RegisterPopup(uint8_t number, FarPtr entry, FarPtr stack, uint8_t kind, uint8_t scanCode, uint8_t shiftState);

void ClearPopupTables();
void DisarmPopups();
void UnlinkResidentNode();
// Low byte: the run time's I/O result, which this run time does not keep
// (an output error ends the program), so always 0.  High byte: 0 when the
// pop-up critical-error handler has not been called since the last query,
// else the DOS error code it was given, or 0Dh for code 0.  Clears what it
// reports.
uint16_t PopupErrorStatus();

// The far addresses of the handlers a full switch installs: one that only
// returns (Ctrl-Break, Ctrl-C) and the critical-error handler.
FarPtr PopupBreakHandler();
FarPtr PopupCriticalErrorHandler();
