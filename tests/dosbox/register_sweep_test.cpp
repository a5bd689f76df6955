// Every INT 14h function, 00h to FFh, on a port each driver serves, with
// every register set to a known value: the reply changes only what the
// interface names for the function (tavrix: the FOSSIL standard's return
// registers; xirvat: the DigiBoard-style interface's), and no call hangs.
// REGSWEEP prints each other change.  Characters are fed first, so that
// the receives find one waiting.
//
// A FOSSIL caller may leave anything in DH, and tavrix takes the port from
// DL; the DigiBoard driver takes all of DX.  So tavrix is swept twice: with
// DH = D0h, and with DH = 0, where every function, 01h and 03h included
// (which go to the DigiBoard driver as the caller made them), reaches the
// channel the driver serves.  Before that pass the port is fed again, for
// 02h, and its line takes whatever is sent before each call, so that 08h
// finds the transmitter empty in the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"

namespace {

struct Sweep {
    std::vector<std::string> Before;  // not recorded
    std::string Command;
};

// REGSWEEP's SI names the function a call came from.
struct Arrival {
    const char* AX;
    const char* DX;
    const char* SI;
};

struct SweepStack {
    const char* Name;
    std::vector<std::string> Load;
    std::vector<Sweep> Sweeps;
    bool OnCom1;  // the port is the fixture's UART on COM1, fed by a peer
    // FIXCTL LOG after the last sweep: these calls must have reached the
    // fixture, with the registers they came in with
    std::vector<Arrival> Reached;
};

const SweepStack kStacks[] = {
    {"TavrixOverDigiFix",
     {"DIGIFIX", "TAVRIX", "PORTMODE 1 FOSSIL", "FIXCTL FEED 1 ABCDEFGH"},
     {{{}, "REGSWEEP FOSSIL 1"},
      {{"FIXCTL FEED 1 ABCDEFGH", "FIXCTL OPTION 1 2 65535", "FIXCTL CLEAR"}, "REGSWEEP FOSSIL 1 0"}},
     false,
     {{"015A", "0001", "5101"}, {"035A", "0001", "5103"}}},
    {"XirvatOverFossFix",
     {"FOSSFIX", "XIRVAT", "PORTMODE 1 DIGI", "FIXCTL FEED 1 ABCDEFGH"},
     {{{}, "REGSWEEP DIGI 1"}},
     false,
     {}},
    {"XirvatOverFossFixOnCom1",
     {"FOSSFIX COM=1", "XIRVAT", "PORTMODE 0 DIGI", "WAITCALL 0 40"},
     {{{}, "REGSWEEP DIGI 0"}},
     true,
     {}},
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
    for (const Sweep& sweep : stack.Sweeps) {
        for (const std::string& line : sweep.Before) run.Command(line + " > NUL", false);
        run.Command(sweep.Command);
    }
    if (!stack.Reached.empty()) run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut) << "a function hung";
    ASSERT_EQ(result.Commands.size(), stack.Sweeps.size() + (stack.Reached.empty() ? 0 : 1));
    for (size_t i = 0; i < stack.Sweeps.size(); ++i) {
        SCOPED_TRACE(stack.Sweeps[i].Command);
        EXPECT_TRUE(result.Commands[i].Finished);
        EXPECT_EQ(result.Commands[i].Output, "SWEPT 256 CHANGED 0\r\n");
        EXPECT_EQ(result.Commands[i].ErrorLevel, 0);
    }
    if (stack.Reached.empty()) return;
    std::vector<LoggedCall> calls = ParseFixtureLog(result.Commands.back().Output);
    for (const Arrival& reached : stack.Reached) {
        bool found = false;
        for (const LoggedCall& call : calls) {
            found = found || (call.In[kLogAX] == reached.AX && call.In[kLogDX] == reached.DX &&
                              call.In[kLogSI] == reached.SI);
        }
        EXPECT_TRUE(found) << "AX=" << reached.AX << " DX=" << reached.DX << " SI=" << reached.SI
                           << " never reached the fixture";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, RegisterSweep, testing::ValuesIn(kStacks),
                         [](const testing::TestParamInfo<SweepStack>& info) { return std::string(info.param.Name); });

}  // namespace
