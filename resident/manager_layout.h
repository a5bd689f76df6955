#pragma once
// Numbers shared by the interrupt handlers (assembly) and the C++ side of
// the resident manager; plain macros so that both can include them.

// BusyWord bits: set while the previous handler of that interrupt runs.
#define BUSY_INT05 0
#define BUSY_INT08 1  // only while a pop-up request waits
#define BUSY_INT09 2
#define BUSY_INT10 3
#define BUSY_INT13 4
#define BUSY_INT14 5
#define BUSY_INT16 6
#define BUSY_INT17 7
#define BUSY_INT25 8
#define BUSY_INT26 9
#define BUSY_INT28 10
#define BUSY_CONTEXT_SWITCH 11

// Byte offsets into PreviousHandlers, the vectors the handlers chain to,
// as read at initialisation: 05h, 08h, 09h, 10h, 13h, 14h, 16h, 17h, 25h,
// 26h, 28h.  Each one's cell lies at four times its busy bit, as its
// return-address cell does.
#define PREVIOUS_INT05 0
#define PREVIOUS_INT08 4
#define PREVIOUS_INT09 8
#define PREVIOUS_INT10 12
#define PREVIOUS_INT13 16
#define PREVIOUS_INT14 20
#define PREVIOUS_INT16 24
#define PREVIOUS_INT17 28
#define PREVIOUS_INT25 32
#define PREVIOUS_INT26 36
#define PREVIOUS_INT28 40
#define PREVIOUS_HANDLER_COUNT 11

// PopupPreviousHandlers: the vectors that only a pop-up's context switch
// puts back, 02h, 34h to 3Fh and 75h; a program without pop-ups drops them
// when it goes resident.
#define POPUP_PREVIOUS_HANDLER_COUNT 14

// Scan codes 00h to 58h can be hot keys.
#define HOT_KEY_LAST_SCAN 0x58
#define POPUP_COUNT 8

// A full switch saves 17 vectors (02h, 1Bh, 23h, 24h, 34h to 3Fh, 75h),
// the DTA, the PSP, the break-check state and the switch flag: room the
// dispatcher reserves on the pop-up's stack (PopupSavedContext).
#define POPUP_SWITCHED_VECTORS 17
#define POPUP_SAVED_CONTEXT_SIZE 76
