// Start-up clears the tables of a program that registers pop-ups.
#include "resident/popup.h"

void ClearPopupTables() {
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
