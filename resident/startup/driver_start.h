#pragma once
#include <stdint.h>

#include "common/driver_layout.h"
#include "common/far_memory.h"
#include "common/installed_copy.h"
#include "common/port_control_record.h"
#include "common/version.h"
#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/exit_codes.h"
#include "resident/interrupt_slots.h"
#include "resident/resident_manager.h"

// The start-up both drivers run, in this order: the resident support, the
// banner, the look for a copy already installed, the report of the driver
// below, the state as installation leaves it, INT 14h hooked, and going
// resident.  Start-up only: a driver includes this from its startup/
// folder.
//
// What a driver tells it, as an object of its own (Rules):
//   State                       its state type
//   kName                       the name in its state (common/driver_layout.h)
//   kBanner                     the banner's first word, up to the version
//   kAlreadyInstalled           the text for a copy found on INT 14h
//   kNotResident                the text when DOS does not keep it
//   bool Report(State&)         the report of the driver below; false,
//                               after saying why, when there is nothing
//                               to stand on
//   void BeforeBanner(State&)   what the report needs before it runs
//   void BeforeHook(State&)     and after the set-up, before the hook
//   void AfterHook(State&)      and once INT 14h is hooked
// and, in its namespace, SetUpDriverState(State&) and
// HookRequestEntry(State&, FarPtr).

inline void WriteDriverBanner(const char* nameAndV) {
    WriteText(nameAndV);
    WriteDecimal(kMajorVersion);
    WriteChar('.');
    WriteDecimal(kMinorVersion);
    WriteText(":  ");
    WriteText(kMakersNotice);
    WriteLineEnd();
}

// The part of SetUpDriverState every driver shares: every record in the
// driver's pass-through mode with nothing else set, and the name other
// programs recognise the driver by.
template <class State>
void SetUpDriverHead(State& state, uint8_t passThroughMode, const char (&name)[kStateNameSize]) {
    for (PortControlRecord& record : state.PortTable) {
        record = PortControlRecord{};
        record.FossilMode = passThroughMode;
    }
    for (uint16_t i = 0; i < kStateNameSize; ++i) state.Identification[i] = name[i];
}

// A request can arrive the moment the vector changes, and every port sends
// it straight on to LowerDriver, which must hold the handler being
// displaced by then.  Disabling interrupts would not close that gap, since
// DOS may enable them inside the set-vector call, so the vector is filled
// in before the hook; the copy after it is the slot's own record of the
// same value.  lowerDriverSet runs after each of the two, for what the
// driver derives from the vector.  False when the hook failed; the
// success line is then left out.
template <class State, class Follow>
bool HookDriverEntry(State& state, FarPtr requestEntry, Follow lowerDriverSet) {
    state.LowerDriver = DosGetVector(kSerialInterrupt);
    lowerDriverSet(state);
    bool hooked = HookInterrupt(kSerialInterrupt, kDriverEntrySlot, requestEntry);
    if (hooked) {
        WriteText("Tavrix Installed OK");
        WriteLineEnd();
    }
    state.LowerDriver = SlotPrevious(kDriverEntrySlot);
    lowerDriverSet(state);
    return hooked;
}

template <class Rules>
[[noreturn]] void StartDriver(Rules& rules, typename Rules::State& state, FarPtr requestEntry) {
    InitInterruptSlots();
    InitResidentManager();
    rules.BeforeBanner(state);
    WriteDriverBanner(Rules::kBanner);
    if (SameDriverInstalled(Rules::kName)) {
        WriteText(Rules::kAlreadyInstalled);
        WriteLineEnd();
        Halt(kExitAlreadyInstalled);
    }
    if (!rules.Report(state)) Halt(kExitNoLowerDriver);

    SetUpDriverState(state);
    rules.BeforeHook(state);
    // A hook that fails cannot happen in a real start (the slot is free),
    // and changes nothing that follows.
    HookRequestEntry(state, requestEntry);
    rules.AfterHook(state);

    GoResident(ResidentParagraphs(), 0);
    WriteText(Rules::kNotResident);
    WriteDecimal(ResidentParagraphs());
    WriteLineEnd();
    Halt(kExitNotResident);
}
