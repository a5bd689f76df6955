#include "tests/host/resident/popup_machine.h"

#include <cstdio>

#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"
#include "tests/doubles/popup_host.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_runtime.h"

namespace {

constexpr FarPtr kShiftState{0x0017, 0x0040};
constexpr uint16_t kBusyTimer = 1u << BUSY_INT08;
constexpr uint16_t kBusyKeyboard = 1u << BUSY_INT09;
constexpr uint16_t kBusyIdle = 1u << BUSY_INT28;
constexpr uint16_t kBusyContextSwitch = 1u << BUSY_CONTEXT_SWITCH;

// In the program's segment, like every pop-up entry.
FarPtr EntryOf(uint8_t number) { return FarPtr{static_cast<uint16_t>(0x0E00 + number * 0x10), 0x0800}; }

}  // namespace

void PopupTest::SetUp() { StartOnDos(5, 0); }

void PopupTest::StartOnDos(uint8_t major, uint8_t minor) {
    ResidentTest::SetUp();
    SetDosVersion(major, minor);
    HostResumeRequests = 0;
    HostDispatcherRunning = false;
    HostCriticalByteAtPspCalls.clear();
    InitInterruptSlots();
    InitResidentManager();
    DosLog().clear();
    Interrupted = RegisterWords(0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999, 0x0202);
    Events.clear();
    bodies_.clear();
}

bool PopupTest::Register(uint8_t number, uint8_t kind, uint8_t scanCode, uint8_t shiftState, PopupBody body) {
    FarPtr stack{static_cast<uint16_t>(0xF000 - number * 0x100), DataSegment};
    if (!RegisterPopup(number, EntryOf(number), stack, kind, scanCode, shiftState)) return false;
    bodies_[number] = std::move(body);
    return true;
}

void PopupTest::SetInDos(uint8_t value) { FarWriteByte(SimDos().InDos, value); }
void PopupTest::SetCriticalError(uint8_t value) { FarWriteByte(CriticalErrorFlagAddress, value); }

void PopupTest::Previous(const char* name, During& during) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %04X", name, BusyWord);
    Events.push_back(text);
    if (during) during();
}

// KeyboardHandler: a hot key is swallowed, anything else goes on wrapped.
bool PopupTest::Key(uint8_t scanCode, uint8_t shift) {
    FarWriteByte(kShiftState, shift);
    if (scanCode <= HOT_KEY_LAST_SCAN && HotKeyTable[scanCode] != 0 &&
        HotKeyShiftTable[scanCode] == (shift & 0x0F)) {
        AcceptHotKey(scanCode);
        return false;
    }
    During none;
    BusyWord |= kBusyKeyboard;
    Previous("keyboard", none);
    BusyWord &= static_cast<uint16_t>(~kBusyKeyboard);
    return true;
}

// TimerHandler and TimerRequestWaiting.
void PopupTest::Tick(During during) {
    if (PopupCountdown == 0) return Previous("timer", during);
    if (BusyWord & kBusyTimer) {
        CountDownRequest();
        return Previous("timer", during);
    }
    BusyWord |= kBusyTimer;
    Previous("timer", during);
    if (TimerTickDone()) Dispatch();
}

void PopupTest::Ticks(int count) {
    for (int i = 0; i < count; ++i) Tick();
}

// IdleHandler and IdleRequestWaiting.
void PopupTest::Idle(During during) {
    if (PopupCountdown == 0 || (BusyWord & kBusyIdle) || !IdleMayDispatch()) return Previous("idle", during);
    BusyWord |= kBusyIdle;
    Previous("idle", during);
    if (IdleTickDone()) Dispatch();
}

// TryActivatePopup, as the keyboard service enters it.
void PopupTest::KeyboardCheck() {
    if (PopupArmed && ActivationAllowed()) Dispatch();
}

void PopupTest::Dispatch() {
    PopupCountdown = 0;
    uint8_t index = static_cast<uint8_t>(RequestedPopup - 1);
    RegisterFrame pack = Interrupted;
    if (EffectiveKind == 1) {
        PopupSavedContext saved;
        BusyWord |= kBusyContextSwitch;
        EnterPopupContext(&saved);
        BusyWord &= static_cast<uint16_t>(~kBusyContextSwitch);
        RunPopup(index, pack);
        BusyWord |= kBusyContextSwitch;
        LeavePopupContext(&saved);
        BusyWord &= static_cast<uint16_t>(~kBusyContextSwitch);
    } else {
        PopupArmed = 1;
        RunPopup(index, pack);
    }
    PopupRequested[index] = 0;
    uint16_t flags = Interrupted.Flags;
    Interrupted = pack;
    Interrupted.Flags = flags;
}

// A pop-up that ends the program comes back through ResumePopupContext.
void PopupTest::RunPopup(uint8_t index, RegisterFrame& pack) {
    FarPtr entry = PopupEntries[index];
    Events.push_back("popup " + std::to_string(index + 1));
    bool outer = HostDispatcherRunning;
    HostDispatcherRunning = true;
    try {
        for (auto& [number, body] : bodies_) {
            if (EntryOf(number) == entry) body(pack);
        }
    } catch (const HostPopupResumed&) {
        Events.push_back("resumed");
    }
    HostDispatcherRunning = outer;
}
