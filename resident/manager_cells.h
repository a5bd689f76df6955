#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "resident/manager_layout.h"

// What the resident manager keeps, all of it in the resident image.  The
// interrupt handlers address these through CS before they load any data
// segment; in a .COM program CS is the one segment that holds code and
// data alike, so plain data serves as code-segment cells.
extern "C" {

// --- Cells the interrupt handlers read or write -------------------------
extern volatile uint16_t BusyWord;  // BUSY_* bits of manager_layout.h
extern FarPtr PreviousHandlers[PREVIOUS_HANDLER_COUNT];
extern FarPtr PopupPreviousHandlers[POPUP_PREVIOUS_HANDLER_COUNT];
extern FarPtr InDosFlagAddress;
extern FarPtr CriticalErrorFlagAddress;
extern uint8_t CriticalErrorFlagUsable;  // 0 where DOS has no separate byte
extern uint8_t Dos3Mode;                 // 0 on DOS 2.x
extern uint8_t EnhancedKeyboard;         // the BIOS reports a 101/102-key keyboard
extern FarPtr OwnDta;
extern uint16_t OwnPsp;
extern uint16_t DataSegment;

// --- Manager state ------------------------------------------------------
extern uint8_t ManagerInitialised;  // HookSystemInterrupts has run
extern uint8_t TimerPatchPending;   // a marked timer handler could not be patched
extern uint16_t DosVersionWord;     // major version in the high byte
extern uint8_t ResidentFlag;        // set from just before going resident
extern uint8_t EmsRelease;          // release OverlayEmsHandle when unloading
extern uint16_t OverlayEmsHandle;   // FFFFh: none (the run time has no overlays)

}  // extern "C"

// The vectors CaptureDosState records, each in its cell of PreviousHandlers
// or PopupPreviousHandlers.  It reads them in the order 02h, 05h to 28h as
// below, then 34h to 75h.
constexpr uint8_t kPreviousHandlerVectors[PREVIOUS_HANDLER_COUNT] = {0x05, 0x08, 0x09, 0x10, 0x13, 0x14,
                                                                      0x16, 0x17, 0x25, 0x26, 0x28};
constexpr uint8_t kPopupPreviousHandlerVectors[POPUP_PREVIOUS_HANDLER_COUNT] = {
    0x02, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
static_assert(kPreviousHandlerVectors[PREVIOUS_INT05 / 4] == 0x05, "layout");
static_assert(kPreviousHandlerVectors[PREVIOUS_INT08 / 4] == 0x08, "layout");
static_assert(kPreviousHandlerVectors[PREVIOUS_INT14 / 4] == 0x14, "layout");
static_assert(kPreviousHandlerVectors[PREVIOUS_INT28 / 4] == 0x28, "layout");
