#include "resident/popup.h"
#include "resident/transient.h"

extern "C" {
volatile uint8_t PopupArmed TRANSIENT_CELL_WITHOUT_POPUPS(PopupArmed) = 0;
volatile uint8_t RequestedPopup = 0;
volatile uint16_t PopupCountdown = 0;
uint16_t PopupTimeoutTicks = 36;
uint8_t EffectiveKind = 0;
uint8_t PopupContextSwitched TRANSIENT_CELL_WITHOUT_POPUPS(PopupContextSwitched) = 0;
volatile uint8_t CriticalErrorSeen = 0;
volatile uint8_t CriticalErrorCode = 0;

ResidentNodeRecord ResidentNode TRANSIENT_CELL_WITHOUT_POPUPS(ResidentNode);
uint8_t ResidentNodeLinked TRANSIENT_CELL_WITHOUT_POPUPS(ResidentNodeLinked) = 0;
}

uint16_t PopupErrorStatus() {
    constexpr uint8_t kUnknownError = 0x0D;
    uint8_t code = 0;
    if (CriticalErrorSeen) code = CriticalErrorCode != 0 ? CriticalErrorCode : kUnknownError;
    CriticalErrorSeen = 0;
    CriticalErrorCode = 0;
    return static_cast<uint16_t>(code << 8);
}
