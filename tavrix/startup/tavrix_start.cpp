#include "tavrix/startup/tavrix_start.h"

#include "resident/startup/driver_start.h"
#include "tavrix/control_call.h"
#include "tavrix/startup/report_digiboards.h"

namespace tavrix {

namespace {

struct TavrixStartRules {
    using State = TavrixState;
    static constexpr const char* kName = kTavrixName;
    static constexpr const char* kBanner = kTavrixBanner;
    static constexpr const char* kAlreadyInstalled = "TAVRIX is already installed";
    static constexpr const char* kNotResident = "\a\a\aERROR: Failed to go resident, TAVRIX NOT INSTALLED";

    void BeforeBanner(TavrixState&) {}
    bool Report(TavrixState& state) { return ReportDigiBoardProbe(state); }
    void BeforeHook(TavrixState&) {}
    void AfterHook(TavrixState&) {}
};

}  // namespace

void TavrixStart(TavrixState& state, FarPtr requestEntry) {
    TavrixStartRules rules;
    StartDriver(rules, state, requestEntry);
}

void SetUpDriverState(TavrixState& state) { SetUpDriverHead(state, ControlCallRules::kPassThroughMode, kTavrixName); }

bool HookRequestEntry(TavrixState& state, FarPtr requestEntry) {
    return HookDriverEntry(state, requestEntry, [](TavrixState&) {});
}

}  // namespace tavrix
