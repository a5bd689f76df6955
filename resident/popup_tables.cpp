// The pop-up and hot-key tables, in the programs that register pop-ups.
#include "resident/popup.h"

extern "C" {
FarPtr PopupEntries[POPUP_COUNT];
FarPtr PopupStacks[POPUP_COUNT];
uint8_t PopupRequested[POPUP_COUNT];
uint8_t PopupKinds[POPUP_COUNT];
uint8_t HotKeyTable[HOT_KEY_LAST_SCAN + 1];
uint8_t HotKeyShiftTable[HOT_KEY_LAST_SCAN + 1];
}
