#include "xirvat/startup/xirvat_start.h"

#include "resident/startup/driver_start.h"
#include "xirvat/control_call.h"
#include "xirvat/startup/fossil_detect.h"
#include "xirvat/startup/fossil_report.h"
#include "xirvat/startup/ports_keyword.h"

namespace xirvat {

namespace {

constexpr uint8_t kTimerInterrupt = 0x08;

template <class T>
void ClearAll(T& object) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&object);
    for (uint16_t i = 0; i < sizeof object; ++i) bytes[i] = 0;
}

// Only the ports that PORTS=n names get an area; the state ends with the
// areas (RESIDENT_TAIL) and the private stacks follow the last one kept,
// so going resident keeps those, the stacks, and no byte more.
void LeaveAreasOut(XirvatState& state, uint8_t ports, MoveStacks moveStacks) {
    state.PortsWithoutArea = static_cast<uint8_t>(kPortCount - ports);
    ReleaseHeapFrom(FarAddressOf(moveStacks(reinterpret_cast<uint8_t*>(state.OutputAreas + ports))));
    if (ports == kPortCount) return;
    WriteText("PORTS=");
    WriteDecimal(ports);
    WriteText(": ports 0 to ");
    WriteDecimal(ports - 1u);
    WriteText(" can be switched to DIGI");
    WriteLineEnd();
}

struct XirvatStartRules {
    using State = XirvatState;
    static constexpr const char* kName = kXirvatName;
    static constexpr const char* kBanner = kXirvatBanner;
    static constexpr const char* kAlreadyInstalled = "XIRVAT is already installed";
    static constexpr const char* kNotResident = "\a\a\aERROR: Failed to go resident, NOT INSTALLED";

    const TickEntries& Tick;
    FarPtr RequestEntry;  // its FOSSIL header takes the driver's highest function
    MoveStacks MoveRequestStacks;
    uint8_t Ports = kPortCount;

    void BeforeBanner(XirvatState& state) { state.FossilInfoBuffer = FarAddressOf(state.FossilInfo); }
    // A bad PORTS=n ends the program before the FOSSIL driver is asked.
    bool Report(XirvatState& state) {
        Ports = PortsFromCommandLine();
        return ReportFossilInformation(state);
    }

    void BeforeHook(XirvatState& state) {
        LeaveAreasOut(state, Ports, MoveRequestStacks);
        state.CountingPassThrough = Tick.CountingPassThrough;
        // FOSSIL programs find the driver's own highest function number in
        // the adapter's signature, since every FOSSIL-mode call reaches the
        // driver.
        FarWriteByte(HighestFunctionCell(RequestEntry), FarReadByte(HighestFunctionCell(FossilDriverEntry())));
    }

    // The handler the tick chains to is filled in before the hook, as
    // LowerDriver is.  A hook that fails leaves the time limit out,
    // nothing else: the flush rule still holds.
    void AfterHook(XirvatState& state) {
        *Tick.PreviousTimer = DosGetVector(kTimerInterrupt);
        if (HookInterrupt(kTimerInterrupt, kTimerSlot, Tick.TimerEntry)) *Tick.PreviousTimer = SlotPrevious(kTimerSlot);
        WriteDecimal(state.OutputAreas[0].PendingCount);
        WriteLineEnd();
        WriteDecimal(state.OutputAreas[0].IdlePolls);
        WriteLineEnd();
    }
};

}  // namespace

void XirvatStart(XirvatState& state, FarPtr requestEntry, const TickEntries& tick, MoveStacks moveStacks) {
    XirvatStartRules rules{tick, requestEntry, moveStacks};
    StartDriver(rules, state, requestEntry);
}

void SetUpDriverState(XirvatState& state) {
    SetUpDriverHead(state, ControlCallRules::kPassThroughMode, kXirvatName);
    ClearAll(state.OutputAreas);
    state.OutputAreasAddress = FarAddressOf(state.OutputAreas);
    ClearAll(state.HeldAtLastTick);
    state.PassThroughsInside = 0;
    state.RequestDepth = 0;
}

bool HookRequestEntry(XirvatState& state, FarPtr requestEntry) {
    // Pass-throughs go straight to the driver until the first control call.
    return HookDriverEntry(state, requestEntry, [](XirvatState& s) { s.PassThroughTarget = s.LowerDriver; });
}

}  // namespace xirvat
