#include "xirvat/startup/xirvat_start.h"

#include "common/installed_copy.h"
#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "resident/resident_manager.h"
#include "xirvat/startup/fossil_detect.h"
#include "xirvat/startup/fossil_report.h"
#include "xirvat/startup/ports_keyword.h"

namespace xirvat {

namespace {

void ClearBytes(void* start, uint16_t count) {
    uint8_t* bytes = static_cast<uint8_t*>(start);
    for (uint16_t i = 0; i < count; ++i) bytes[i] = 0;
}

// Every port in FOSSIL mode (pass-through), nothing held, no data waiting;
// the flush finds the held characters from the areas' address.
void SetUpPortTables(XirvatState& state) {
    ClearBytes(state.PortTable, sizeof state.PortTable);
    ClearBytes(state.OutputAreas, sizeof state.OutputAreas);
    for (PortControlRecord& record : state.PortTable) record.FossilMode = 0x01;
    state.OutputAreasAddress = FarAddressOf(state.OutputAreas);
    ClearBytes(state.HeldAtLastTick, sizeof state.HeldAtLastTick);
    state.PassThroughsInside = 0;
    state.RequestDepth = 0;
    for (uint16_t i = 0; i < sizeof state.Identification; ++i) state.Identification[i] = kXirvatIdentification[i];
}

// The lower-driver vector is filled in before the hook takes effect, with
// the value the hook is about to displace, so no request ever finds it
// empty; the copy from the slot afterwards writes the same value.
void HookRequestEntry(XirvatState& state, FarPtr requestEntry) {
    state.LowerDriver = FarReadPointer(FarPtr{0x14 * 4, 0});
    // Pass-throughs go straight to the driver until the first control call.
    state.PassThroughTarget = state.LowerDriver;
    if (HookInterrupt(0x14, kDriverEntrySlot, requestEntry)) {
        WriteText("Tavrix Installed OK");
        WriteLineEnd();
    }
    state.LowerDriver = SlotPrevious(kDriverEntrySlot);
    state.PassThroughTarget = state.LowerDriver;
}

// Likewise the handler the tick chains to.  A hook that fails leaves the
// time limit out, nothing else: the flush rule still holds.
void HookTimer(const TickEntries& tick) {
    *tick.PreviousTimer = FarReadPointer(FarPtr{0x08 * 4, 0});
    if (HookInterrupt(0x08, kTimerSlot, tick.TimerEntry)) *tick.PreviousTimer = SlotPrevious(kTimerSlot);
}

// Only the ports that PORTS=n names get an area; the state ends with the
// areas (RESIDENT_TAIL), so going resident keeps those and no byte more.
void LeaveAreasOut(XirvatState& state, uint8_t ports) {
    state.PortsWithoutArea = static_cast<uint8_t>(kPortCount - ports);
    ReleaseHeapFrom(FarAddressOf(state.OutputAreas + ports));
    if (ports == kPortCount) return;
    WriteText("PORTS=");
    WriteDecimal(ports);
    WriteText(": ports 0 to ");
    WriteDecimal(ports - 1u);
    WriteText(" can be switched to DIGI");
    WriteLineEnd();
}

}  // namespace

void XirvatStart(XirvatState& state, FarPtr requestEntry, const TickEntries& tick) {
    InitInterruptSlots();
    InitResidentManager();
    state.FossilInfoBuffer = FarAddressOf(state.FossilInfo);
    WriteXirvatBanner();
    if (SameDriverInstalled(kXirvatIdentification)) {
        WriteText("XIRVAT is already installed");
        WriteLineEnd();
        Halt(kExitAlreadyInstalled);
    }
    uint8_t ports = PortsFromCommandLine();
    if (!ReportFossilInformation(state)) Halt(kExitNoLowerDriver);

    SetUpPortTables(state);
    LeaveAreasOut(state, ports);
    state.CountingPassThrough = tick.CountingPassThrough;
    // FOSSIL programs find the driver's own highest function number in the
    // adapter's signature, since every FOSSIL-mode call reaches the driver.
    FarWriteByte(HighestFunctionCell(requestEntry), FarReadByte(HighestFunctionCell(FossilDriverEntry())));
    HookRequestEntry(state, requestEntry);
    HookTimer(tick);
    WriteDecimal(state.OutputAreas[0].PendingCount);
    WriteLineEnd();
    WriteDecimal(state.OutputAreas[0].IdlePolls);
    WriteLineEnd();

    GoResident(ResidentParagraphs(), 0);
    WriteText("\a\a\aERROR: Failed to go resident, NOT INSTALLED");
    WriteDecimal(ResidentParagraphs());
    WriteLineEnd();
    Halt(kExitNotResident);
}

}  // namespace xirvat
