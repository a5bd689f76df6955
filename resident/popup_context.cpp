// The full switch of the DOS context to the resident program around a
// kind-1 pop-up, and back.  What it saves lies on the pop-up's stack, so a
// full switch inside another one puts everything back as well.
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_dos.h"

namespace {

constexpr uint8_t kSwitchedVectors[POPUP_SWITCHED_VECTORS] = {
    0x02, 0x1B, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
// From 34h on, the vectors follow one another in PopupPreviousHandlers too.
constexpr uint8_t kPopupPreviousOffset = 3;
static_assert(kSwitchedVectors[4] == 0x34 && kPopupPreviousHandlerVectors[4 - kPopupPreviousOffset] == 0x34 &&
                  kPopupPreviousHandlerVectors[POPUP_SWITCHED_VECTORS - 1 - kPopupPreviousOffset] == 0x75,
              "the vectors from 34h on line up with their PopupPreviousHandlers");
static_assert(kSwitchedVectors[0] == kPopupPreviousHandlerVectors[0], "02h comes first in both");

// The resident program's handler: Ctrl-Break and Ctrl-C are ignored,
// critical errors recorded, and the rest are as they were when the
// manager started.
FarPtr ResidentHandler(uint8_t i) {
    uint8_t vector = kSwitchedVectors[i];
    if (vector == 0x1B || vector == 0x23) return PopupBreakHandler();
    if (vector == 0x24) return PopupCriticalErrorHandler();
    return PopupPreviousHandlers[i == 0 ? 0 : i - kPopupPreviousOffset];
}

// DOS 2 makes the PSP calls on a stack that an interrupted DOS call may be
// using, unless its critical-error flag is set.
void GuardPspCall(uint8_t value) {
    if (!Dos3Mode) FarWriteByte(CriticalErrorFlagAddress, value);
}

}  // namespace

void EnterPopupContext(PopupSavedContext* saved) {
    saved->WasSwitched = PopupContextSwitched;
    PopupContextSwitched = 1;
    PopupArmed = 1;  // a further hot key may start another pop-up inside this one
    saved->BreakCheck = ResidentGetBreakCheck();
    ResidentSetBreakCheck(0);
    for (uint8_t i = 0; i < POPUP_SWITCHED_VECTORS; ++i) saved->Vectors[i] = ResidentGetVector(kSwitchedVectors[i]);
    for (uint8_t i = 0; i < POPUP_SWITCHED_VECTORS; ++i) ResidentSetVector(kSwitchedVectors[i], ResidentHandler(i));
    saved->Dta = ResidentGetDta();
    ResidentSetDta(OwnDta);
    GuardPspCall(0xFF);
    saved->Psp = ResidentGetPsp();
    ResidentSetPsp(OwnPsp);
    GuardPspCall(0);
}

void LeavePopupContext(const PopupSavedContext* saved) {
    GuardPspCall(0xFF);
    ResidentSetPsp(saved->Psp);
    GuardPspCall(0);
    ResidentSetDta(saved->Dta);
    for (uint8_t i = 0; i < POPUP_SWITCHED_VECTORS; ++i) ResidentSetVector(kSwitchedVectors[i], saved->Vectors[i]);
    ResidentSetBreakCheck(saved->BreakCheck);
    CriticalErrorSeen = 0;
    PopupContextSwitched = saved->WasSwitched;
}
