#include "tests/host/xirvat_startup/startup_fixture.h"

#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

namespace {
// What the resident unit holds when a program is loaded.
void ResetResidentUnit() {
    for (InterruptSlot& s : InterruptSlotTable) s = InterruptSlot{};
    for (FarPtr& p : PreviousHandlers) p = FarPtr{0, 0};
    for (FarPtr& p : PopupPreviousHandlers) p = FarPtr{0, 0};
    BusyWord = 0;
    ManagerInitialised = TimerPatchPending = ResidentFlag = EmsRelease = 0;
    DosVersionWord = 0;
    PopupArmed = RequestedPopup = 0;
    ResidentNode = ResidentNodeRecord{};
    ResidentNodeLinked = 0;
}
}  // namespace

void StartupTest::SetUp() {
    SimMemoryClear();
    SimClearInterruptHandlers();
    SimClearLowerDrivers();
    for (int n = 0; n < 256; ++n) SetVector(static_cast<uint8_t>(n), Original(static_cast<uint8_t>(n)));
    SetVector(0x14, kFossilEntry);
    WriteEntryHeader(kFossilEntry, 0x1954, 0x1B);
    SimDosReset();
    SimDos().Psp = kPsp;
    SimRuntimeReset(kHeapStart, FarPtr{0, 0x9100});
    SimRuntime().Psp = kPsp;
    SimRuntimeLayEnvironment();
    FarWriteWord(FarPtr{0x02, kPsp}, 0x9800);  // the program's memory block ends here
    ResetResidentUnit();

    sim = &SimPlaceData<SimFossil>(0x2000);
    SimFossilReset(*sim);
    state = &SimPlaceData<XirvatState>(0x1000);
    SimSetInterruptHandler(0x14, [this](RegisterFrame& regs) { SimFossilServe(*sim, regs); });
}

FarPtr StartupTest::Vector(uint8_t vector) { return FarReadPointer(FarPtr{static_cast<uint16_t>(vector * 4), 0}); }

void StartupTest::SetVector(uint8_t vector, FarPtr value) {
    FarWritePointer(FarPtr{static_cast<uint16_t>(vector * 4), 0}, value);
}

std::vector<int> StartupTest::ChangedVectors() {
    std::vector<int> changed;
    for (int n = 0; n < 256; ++n) {
        FarPtr expected = n == 0x14 ? kFossilEntry : Original(static_cast<uint8_t>(n));
        if (Vector(static_cast<uint8_t>(n)) != expected) changed.push_back(n);
    }
    return changed;
}

void StartupTest::WriteEntryHeader(FarPtr entry, uint16_t signature, uint8_t highestFunction) {
    FarWriteByte(entry, 0xEB);  // jmp short over the header, as drivers start
    FarWriteByte(FarAdvance(entry, 1), 0x07);
    FarWriteWord(FarAdvance(entry, 6), signature);
    FarWriteByte(FarAdvance(entry, 8), highestFunction);
}

void StartupTest::SilenceInterrupt14() { SimSetInterruptHandler(0x14, SimInterruptHandler{}); }

void StartupTest::AnswerInterrupt14(std::function<void(RegisterFrame&)> answer) {
    SimSetInterruptHandler(0x14, std::move(answer));
}

void StartupTest::SetParams(std::vector<std::string> params) { SimRuntime().Params = std::move(params); }

const std::string& StartupTest::Output() { return SimRuntime().StandardOutput; }
