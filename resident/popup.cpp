#include "resident/popup.h"

extern "C" {
volatile uint8_t PopupArmed = 0;
volatile uint8_t RequestedPopup = 0;
volatile uint16_t PopupCountdown = 0;
uint16_t PopupTimeoutTicks = 36;
uint8_t EffectiveKind = 0;
uint8_t PopupContextSwitched = 0;
volatile uint8_t CriticalErrorSeen = 0;
volatile uint8_t CriticalErrorCode = 0;

ResidentNodeRecord ResidentNode;
uint8_t ResidentNodeLinked = 0;
}

uint16_t PopupErrorStatus() {
    constexpr uint8_t kUnknownError = 0x0D;
    uint8_t code = 0;
    if (CriticalErrorSeen) code = CriticalErrorCode != 0 ? CriticalErrorCode : kUnknownError;
    CriticalErrorSeen = 0;
    CriticalErrorCode = 0;
    return static_cast<uint16_t>(code << 8);
}
