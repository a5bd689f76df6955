#include "tavrix/startup/tavrix_start.h"

#include <stddef.h>

#include "common/installed_copy.h"
#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/exit_codes.h"
#include "resident/interrupt_slots.h"
#include "resident/resident_manager.h"
#include "tavrix/startup/report_digiboards.h"

namespace tavrix {

namespace {
constexpr uint8_t kSerialInterrupt = 0x14;
}

void TavrixStart(TavrixState& state, FarPtr requestEntry) {
    InitInterruptSlots();
    InitResidentManager();
    WriteTavrixBanner();
    if (SameDriverInstalled(kTavrixName)) {
        WriteText("TAVRIX is already installed");
        WriteLineEnd();
        Halt(kExitAlreadyInstalled);
    }
    ChannelRange channels = ReportDigiBoardProbe();
    state.FirstChannel = channels.First;
    state.ChannelCount = channels.Count;
    InstallTavrix(state, requestEntry);
}

void InstallTavrix(TavrixState& state, FarPtr requestEntry) {
    for (PortControlRecord& record : state.PortTable) record = PortControlRecord{};

    // A request can arrive the moment the vector changes, and every port
    // sends it straight on to LowerDriver, which must hold the handler
    // being displaced by then.  Disabling interrupts would not close that
    // gap, since DOS may enable them inside the set-vector call, so the
    // vector is filled in before the hook; the copy after it is the
    // slot's own record of the same value.
    state.LowerDriver = DosGetVector(kSerialInterrupt);
    if (HookInterrupt(kSerialInterrupt, kDriverEntrySlot, requestEntry)) {
        WriteText("Tavrix Installed OK");
        WriteLineEnd();
    }
    state.LowerDriver = SlotPrevious(kDriverEntrySlot);

    GoResident(ResidentParagraphs(), 0);
    WriteText("\a\a\aERROR: Failed to go resident, TAVRIX NOT INSTALLED");
    WriteDecimal(ResidentParagraphs());
    WriteLineEnd();
    Halt(kExitNotResident);
}

}  // namespace tavrix
