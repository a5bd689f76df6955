#include "tests/host/resident/resident_fixture.h"

#include <cstdio>

#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

std::string FarText(FarPtr p) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", p.Segment, p.Offset);
    return text;
}

namespace {

// What the resident unit holds when the program is loaded.
void ResetResidentUnit() {
    for (InterruptSlot& s : InterruptSlotTable) s = InterruptSlot{};
    BusyWord = 0;
    for (FarPtr& p : PreviousHandlers) p = FarPtr{0, 0};
    for (FarPtr& p : PopupPreviousHandlers) p = FarPtr{0, 0};
    InDosFlagAddress = CriticalErrorFlagAddress = OwnDta = FarPtr{0, 0};
    CriticalErrorFlagUsable = 1;
    Dos3Mode = 1;
    EnhancedKeyboard = 0;
    OwnPsp = DataSegment = 0;
    ManagerInitialised = TimerPatchPending = ResidentFlag = EmsRelease = 0;
    DosVersionWord = 0;
    OverlayEmsHandle = 0xFFFF;
    PopupArmed = RequestedPopup = 0;
    PopupCountdown = 0;
    PopupTimeoutTicks = 36;
    EffectiveKind = PopupContextSwitched = 0;
    CriticalErrorSeen = CriticalErrorCode = 0;
    ResidentNode = ResidentNodeRecord{};
    ResidentNodeLinked = 0;
}

}  // namespace

void ResidentTest::SetUp() {
    SimMemoryClear();
    for (int n = 0; n < 256; ++n) SetVector(static_cast<uint8_t>(n), Original(static_cast<uint8_t>(n)));
    SimDosReset();
    SimDos().Psp = kPsp;
    SimRuntimeReset(FarPtr{0, 0x9000}, FarPtr{0, 0x9100});
    SimRuntime().Psp = kPsp;
    SimRuntime().EnvironmentSegment = kEnvironment;
    SimRuntimeLayEnvironment();
    FarWriteWord(FarPtr{0x02, kPsp}, kMemoryTop);
    ResetResidentUnit();
}

FarPtr ResidentTest::Vector(uint8_t vector) { return FarReadPointer(FarPtr{static_cast<uint16_t>(vector * 4), 0}); }

void ResidentTest::SetVector(uint8_t vector, FarPtr value) {
    FarWritePointer(FarPtr{static_cast<uint16_t>(vector * 4), 0}, value);
}

std::vector<std::string> ResidentTest::ChangedVectors() {
    std::vector<std::string> changed;
    for (int n = 0; n < 256; ++n) {
        FarPtr now = Vector(static_cast<uint8_t>(n));
        if (now != Original(static_cast<uint8_t>(n))) {
            char text[8];
            std::snprintf(text, sizeof text, "%02X=", n);
            changed.push_back(text + FarText(now));
        }
    }
    return changed;
}

std::vector<std::string>& ResidentTest::DosLog() { return SimDos().Log; }

void ResidentTest::SetDosVersion(uint8_t major, uint8_t minor) {
    SimDos().Version = static_cast<uint16_t>(minor << 8 | major);
}
