#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"

namespace {

constexpr FarPtr kBiosKeyboardType{0x0096, 0x0040};
constexpr uint8_t kEnhancedKeyboardBit = 0x10;

FarPtr InDosMinus(uint16_t n) { return FarAdvance(InDosFlagAddress, static_cast<uint16_t>(0 - n)); }

// Where each DOS version keeps its critical-error byte, relative to the
// InDOS byte.  Where there is no separate byte the InDOS address stands in
// and is marked unusable, so a test of both bytes reduces to InDOS alone.
bool RecordCriticalErrorFlag(uint16_t version) {
    if (version < 0x0200) return false;
    if (version <= 0x02FF) {
        CriticalErrorFlagAddress = FarAdvance(InDosFlagAddress, 1);
        Dos3Mode = 0;
    } else if (version == 0x0300) {
        CriticalErrorFlagAddress = InDosFlagAddress.Offset == 0x019C ? InDosMinus(1) : InDosMinus(0x01AA);
    } else if (version <= 0x0309 || version >= 0x0564) {
        CriticalErrorFlagAddress = InDosFlagAddress;
        CriticalErrorFlagUsable = 0;
    } else {
        CriticalErrorFlagAddress = InDosMinus(1);
    }
    return true;
}

}  // namespace

uint16_t CaptureDosState() {
    PopupContextSwitched = 0;
    OwnDta = DosGetDta();
    OwnPsp = PspSegment();
    DataSegment = PspSegment();  // a .COM program's data segment is its PSP segment
    if (FarReadByte(kBiosKeyboardType) & kEnhancedKeyboardBit) EnhancedKeyboard = 1;
    PopupPreviousHandlers[0] = DosGetVector(kPopupPreviousHandlerVectors[0]);
    for (uint8_t i = 0; i < PREVIOUS_HANDLER_COUNT; ++i) PreviousHandlers[i] = DosGetVector(kPreviousHandlerVectors[i]);
    for (uint8_t i = 1; i < POPUP_PREVIOUS_HANDLER_COUNT; ++i) {
        PopupPreviousHandlers[i] = DosGetVector(kPopupPreviousHandlerVectors[i]);
    }
    DosVersionWord = DosVersion();
    InDosFlagAddress = DosInDosAddress();
    return RecordCriticalErrorFlag(DosVersionWord) ? 1 : 0;
}
