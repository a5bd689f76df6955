// Every INT 14h function, 00h to FFh, on a port each driver serves, with
// every register set to a known value: the reply changes only what the
// interface names for the function (tavrix: the FOSSIL standard's return
// registers; xirvat: the DigiBoard-style interface's), and no call hangs.
// REGSWEEP prints each other change.  Characters are fed first, so that
// the receives find one waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct SweepStack {
    const char* Name;
    std::vector<std::string> Load;
    const char* Sweep;
    bool OnCom1;  // the port is the fixture's UART on COM1, fed by a peer
};

const SweepStack kStacks[] = {
    {"TavrixOverDigiFix", {"DIGIFIX", "TAVRIX", "PORTMODE 1 FOSSIL", "FIXCTL FEED 1 ABCDEFGH"}, "REGSWEEP FOSSIL 1",
     false},
    {"XirvatOverFossFix", {"FOSSFIX", "XIRVAT", "PORTMODE 1 DIGI", "FIXCTL FEED 1 ABCDEFGH"}, "REGSWEEP DIGI 1", false},
    {"XirvatOverFossFixOnCom1", {"FOSSFIX COM=1", "XIRVAT", "PORTMODE 0 DIGI", "WAITCALL 0 40"}, "REGSWEEP DIGI 0",
     true},
};

class RegisterSweep : public testing::TestWithParam<SweepStack> {};

TEST_P(RegisterSweep, OnlyTheNamedRegistersChange) {
    const SweepStack& stack = GetParam();
    DosBoxRun run(std::string("RegisterSweep.") + stack.Name);
    for (const char* program : {"digifix.com", "fossfix.com", "tavrix.com", "xirvat.com", "portmode.com", "fixctl.com",
                                "waitcall.com", "regsweep.com"}) {
        run.AddProgram(program);
    }
    if (stack.OnCom1) {
        run.SetNullModem(1, DosBoxRun::Line::kCarrier);
        tcp_caller::CallerScript peer;
        // Keys until the sweep's 01h character (5Ah) comes out: the first
        // lets WAITCALL go on, later ones are there for the receives.
        peer.Knock("\r", "Z", 0.5, 60);
        run.SetCaller(peer);
    }
    run.SetTimeoutSeconds(120);
    for (const std::string& load : stack.Load) run.Command(load + " > NUL", false);
    run.Command(stack.Sweep);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut) << "a function hung";
    ASSERT_EQ(result.Commands.size(), 1u);
    EXPECT_TRUE(result.Commands[0].Finished);
    EXPECT_EQ(result.Commands[0].Output, "SWEPT 256 CHANGED 0\r\n");
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, RegisterSweep, testing::ValuesIn(kStacks),
                         [](const testing::TestParamInfo<SweepStack>& info) { return std::string(info.param.Name); });

}  // namespace
