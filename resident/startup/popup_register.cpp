#include "resident/manager_cells.h"
#include "resident/popup.h"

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
