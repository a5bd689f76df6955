// The decisions of the pop-up request paths.  The interrupt handlers run
// them with interrupts disabled (resident/popup_points.S), so every test
// and the change it leads to happen in one stretch.
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"

namespace {

constexpr uint16_t kBusyTimer = 1u << BUSY_INT08;
constexpr uint16_t kBusyIdle = 1u << BUSY_INT28;

uint8_t RequestedKind() { return PopupKinds[RequestedPopup - 1]; }

// Inside a full-switch pop-up a kind-1 pop-up needs no second switch.
void BeginActivation() {
    PopupArmed = 0;
    EffectiveKind = static_cast<uint8_t>(RequestedKind() - PopupContextSwitched);
}

}  // namespace

void AcceptHotKey(uint8_t scanCode) {
    uint8_t index = static_cast<uint8_t>(HotKeyTable[scanCode] - 1);
    if (!PopupArmed || PopupRequested[index] || PopupCountdown != 0) return;
    PopupRequested[index] = 1;
    RequestedPopup = static_cast<uint8_t>(index + 1);
    PopupCountdown = PopupTimeoutTicks;
}

void CountDownRequest() {
    if (--PopupCountdown == 0) PopupRequested[RequestedPopup - 1] = 0;
}

bool ActivationAllowed() {
    if (!PopupArmed || PopupCountdown == 0 || BusyWord != 0) return false;
    // Only a kind-0 pop-up may interrupt DOS itself.
    if (RequestedKind() != 0 && (InDosFlagValue() != 0 || CriticalErrorFlagValue() != 0)) return false;
    BeginActivation();
    return true;
}

bool TimerTickDone() {
    BusyWord &= static_cast<uint16_t>(~kBusyTimer);
    if (PopupCountdown == 0) return false;
    if (BusyWord != 0) {
        CountDownRequest();
        return false;
    }
    return ActivationAllowed();
}

bool IdleMayDispatch() {
    // INT 28h comes with the InDOS byte at 1 while DOS waits for input.
    if (InDosFlagValue() >= 2) return false;
    return !(CriticalErrorFlagUsable && CriticalErrorFlagValue() != 0);
}

bool IdleTickDone() {
    BusyWord &= static_cast<uint16_t>(~kBusyIdle);
    if (PopupCountdown == 0) return false;
    BeginActivation();
    return true;
}
