// The pop-up and hot-key tables, in the programs that register pop-ups:
// cleared and filled at start-up, read by the interrupt handlers.
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/transient.h"

extern "C" {
FarPtr PopupEntries[POPUP_COUNT];
FarPtr PopupStacks[POPUP_COUNT];
uint8_t PopupRequested[POPUP_COUNT];
uint8_t PopupKinds[POPUP_COUNT];
uint8_t HotKeyTable[HOT_KEY_LAST_SCAN + 1];
uint8_t HotKeyShiftTable[HOT_KEY_LAST_SCAN + 1];
}

TRANSIENT(ClearPopupTables) void ClearPopupTables() {
    for (uint8_t i = 0; i < POPUP_COUNT; ++i) {
        PopupEntries[i] = FarPtr{0, 0};
        PopupStacks[i] = FarPtr{0, 0};
        PopupRequested[i] = 0;
        PopupKinds[i] = 0;
    }
    for (uint8_t i = 0; i <= HOT_KEY_LAST_SCAN; ++i) {
        HotKeyTable[i] = 0;
        HotKeyShiftTable[i] = 0;
    }
}

TRANSIENT(RegisterPopup)
bool RegisterPopup(uint8_t number, FarPtr entry, FarPtr stack, uint8_t kind, uint8_t scanCode, uint8_t shiftState) {
    constexpr uint8_t kShiftBits = 0x0F;
    if (!ManagerInitialised || number < 1 || number > POPUP_COUNT || scanCode > HOT_KEY_LAST_SCAN ||
        shiftState > kShiftBits || stack.Segment != DataSegment) {
        return false;
    }
    uint8_t index = static_cast<uint8_t>(number - 1);
    PopupEntries[index] = entry;
    PopupStacks[index] = stack;
    PopupKinds[index] = kind;
    // The keyboard handler reads the table entry first: the key becomes a
    // hot key only once everything else is in place.
    HotKeyShiftTable[scanCode] = shiftState;
    HotKeyTable[scanCode] = number;
    PopupArmed = 1;
    return true;
}
