// CHIRRUP with a scripted caller over both kinds of lower driver: FOSSFIX,
// and TAVRIX over DIGIFIX with the port switched to FOSSIL mode.  The
// caller's keys are fed before CHIRRUP starts; what the port transmitted
// must be exactly the dialogue, and the local screen must show it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/dosbox/chirrup_log.h"
#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/teletype_screen.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

using chirrup_script::CallerScript;

constexpr unsigned kCarrierNeverDrops = 0xFFFF;

struct LowerDriver {
    const char* Name;
    std::vector<const char*> Programs;
    std::vector<const char*> Load;  // each must end with exit code 0
    ChirrupLogView Log;
    // The functions CHIRRUP may cause at the fixture; empty: not checked.
    std::vector<std::string> FunctionsAllowed;
    // Run before each session's keys are fed, or nullptr.  CHIRRUP
    // activates its port, and a FOSSIL driver activated again starts the
    // port afresh, its input emptied: the session before left it active.
    const char* Deactivate;
};

void PrintTo(const LowerDriver& driver, std::ostream* os) { *os << driver.Name; }

const LowerDriver kLowerDrivers[] = {
    // CHIRRUP talks to the fixture directly: the log shows its own calls.
    {"Fossfix",
     {"fossfix.com", "int14.com"},
     {"FOSSFIX"},
     {"19", "0600", "0601"},
     {"01", "02", "03", "04", "06", "18", "19"},
     "INT14 AX=0500 DX=0000 > NUL"},
    // TAVRIX passes the DTR calls down as the DigiBoard driver's own.  The
    // shared record is followed through the fixture's log, so the fixture
    // keeps what its functions do not return.
    {"Tavrix",
     {"digifix.com", "tavrix.com", "portmode.com"},
     {"DIGIFIX", "FIXCTL OPTION 0 5 0", "TAVRIX", "PORTMODE 0 FOSSIL"},
     {"0E", "0B00", "1301"},
     {},
     nullptr},
};

struct Session {
    const char* Name;
    const char* Before;  // a batch line run first, or nullptr
    const char* Command;
    unsigned CarrierReads;  // characters read before the carrier drops
    CallerScript Script;
};

// 255 characters, the most one block read takes: the key after them stays
// for the menu.  Control characters, DEL and bytes from 80h up among them.
std::string FullBlock() {
    std::string block = std::string("AB\r") + std::string("\0\x1b\x1f\x7f\x80\x84\xe1\xff", 8);
    while (block.size() < chirrup_script::kBlockReadMost) block += " typed while CHIRRUP waits;";
    return block.substr(0, chirrup_script::kBlockReadMost);
}

std::vector<Session> Sessions() {
    std::vector<Session> sessions;
    sessions.push_back({"QuitAtOnce", nullptr, "CHIRRUP 1", kCarrierNeverDrops, CallerScript().Quit()});
    // From here on the port comes from the environment.
    sessions.push_back({"CarrierGoneTheMenuTakesAControlCharacter", "set WCPORTID=1", "CHIRRUP", 1,
                        CallerScript().Unknown('\x01').HangUp()});
    // The menu takes the 3 as the carrier goes; the block input still runs
    // to its end and reads what came meanwhile.
    sessions.push_back(
        {"CarrierGoneTheChosenBranchRunsToItsEnd", nullptr, "CHIRRUP", 1, CallerScript().BlockInput("AB\r").HangUp()});
    CallerScript everyChoice;
    everyChoice.DropDtr('n')
        .DropDtr('y')
        .LineStatus()
        .Ignored(" \x01")
        .Unknown('7')
        .Notice()
        .Echo("ab\r\x1b")
        .BlockOutput('k')
        .BlockInput(FullBlock())
        .Unknown('a')
        .Echo("xy")  // the carrier goes as y is read: no ESC needed
        .HangUp();
    unsigned reads = static_cast<unsigned>(everyChoice.Keys().size());
    sessions.push_back({"EveryChoice", nullptr, "CHIRRUP", reads, everyChoice});
    return sessions;
}

void ExpectSameBytes(const std::string& actual, const std::string& expected, const char* what) {
    EXPECT_TRUE(actual == expected) << what << ": " << FirstDifference(actual, expected);
}

class ChirrupDialogue : public testing::TestWithParam<LowerDriver> {};

TEST_P(ChirrupDialogue, TheCallerGetsExactlyTheDialogueAndTheScreenShowsIt) {
    const LowerDriver& driver = GetParam();
    std::vector<Session> sessions = Sessions();
    DosBoxRun run(std::string("ChirrupDialogue.") + driver.Name);
    run.AddProgram("chirrup.com");
    run.AddProgram("fixctl.com");
    for (const char* program : driver.Programs) run.AddProgram(program);
    run.SetTimeoutSeconds(90);
    int recorded = 0;
    for (const char* line : driver.Load) {
        run.Command(line);
        ++recorded;
    }
    struct Recorded {
        int Feed, Chirrup, Transmitted, Log;
    };
    std::vector<Recorded> at;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const Session& s = sessions[i];
        std::string keys = "KEYS" + std::to_string(i) + ".BIN";
        run.AddFile(keys, s.Script.Keys());
        if (driver.Deactivate) run.Command(driver.Deactivate, false);
        run.Command("FIXCTL CLEAR", false);
        run.Command("FIXCTL CARRIER 0 " + std::to_string(s.CarrierReads), false);
        if (s.Before) run.Command(s.Before, false);
        run.Command("FIXCTL FEEDFILE 0 " + keys);
        run.Command(s.Command);
        run.Command("FIXCTL TX 0");
        run.Command("FIXCTL LOG");
        at.push_back({recorded, recorded + 1, recorded + 2, recorded + 3});
        recorded += 4;
    }
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut) << "CHIRRUP waited for a key the script did not feed";
    ASSERT_EQ(result.Commands.size(), static_cast<size_t>(recorded));
    for (size_t i = 0; i < driver.Load.size(); ++i) {
        EXPECT_EQ(result.Commands[i].ErrorLevel, 0) << result.Commands[i].Line << "\n" << result.Commands[i].Output;
    }

    for (size_t i = 0; i < sessions.size(); ++i) {
        const Session& s = sessions[i];
        SCOPED_TRACE(s.Name);
        const DosCommandResult& feed = result.Commands[at[i].Feed];
        const DosCommandResult& chirrup = result.Commands[at[i].Chirrup];
        ASSERT_EQ(feed.ErrorLevel, 0) << feed.Output;
        ASSERT_TRUE(chirrup.Finished);
        EXPECT_EQ(chirrup.ErrorLevel, 0);
        EXPECT_EQ(chirrup.Output, "");  // the local console, not standard output

        std::vector<LoggedCall> log = ParseFixtureLog(result.Commands[at[i].Log].Output);
        ASSERT_FALSE(log.empty());
        for (const LoggedCall& call : log) {
            EXPECT_EQ(call.In[kLogDX], "0000") << "every call is on FOSSIL port 0";
            if (!driver.FunctionsAllowed.empty()) {
                EXPECT_NE(std::find(driver.FunctionsAllowed.begin(), driver.FunctionsAllowed.end(), call.Function()),
                          driver.FunctionsAllowed.end())
                    << "function " << call.Function() << "h";
            }
        }

        // DTR goes down and straight back up once per drop the caller
        // agreed to; a refusal leaves it alone.
        std::vector<LoggedCall> shared = SharedRecordCalls(log, driver.Log);
        std::vector<std::string> dtrCalls, statusLines;
        for (const LoggedCall& call : shared) {
            if (IsStatusCall(call)) {
                statusLines.push_back(StatusLineOf(call));
                // Every status test here runs while the caller is on line.
                EXPECT_TRUE(std::stoi(call.Out[kLogAX], nullptr, 16) & 0x80) << "carrier detect: ax=" << call.Out[kLogAX];
            } else {
                dtrCalls.push_back(call.In[kLogAX]);
            }
        }
        std::vector<std::string> expectedDtr;
        for (int n = 0; n < s.Script.DtrDrops(); ++n) {
            expectedDtr.push_back(driver.Log.LowerDtr);
            expectedDtr.push_back(driver.Log.RaiseDtr);
        }
        EXPECT_EQ(dtrCalls, expectedDtr);
        for (size_t k = 0; k + 1 < log.size(); ++k) {
            if (log[k].In[kLogAX] == driver.Log.LowerDtr) {
                EXPECT_EQ(log[k + 1].In[kLogAX], driver.Log.RaiseDtr) << "call " << k;
            }
        }
        ASSERT_EQ(statusLines.size(), s.Script.StatusLines()) << "status calls found in the log";
        // Only AX and DX are set for these calls: the rest goes in as the
        // call before left it, zero at first.
        for (size_t k = 0; k < shared.size(); ++k) {
            for (LoggedRegister r : {kLogBX, kLogCX, kLogBP, kLogSI, kLogDI, kLogDS, kLogES}) {
                std::string before = k == 0 ? "0000" : shared[k - 1].Out[r];
                EXPECT_EQ(shared[k].In[r], before) << "shared record, call " << k << ", register " << r;
            }
        }

        std::string expected = s.Script.Transmitted(statusLines);
        ExpectSameBytes(result.Commands[at[i].Transmitted].Output, expected, "transmitted");
        // The console shows the announcement and then the same bytes; its
        // last 25 rows are what is left on the screen.
        EXPECT_EQ(chirrup.Screen, TeletypeScreen(chirrup_script::Announcement(1) + "\r\n" + expected));
    }
}

// A driver whose block write takes at most 16 characters a call, as a real
// one does when its buffer is nearly full: every text still reaches the
// caller whole, in further writes of what was not taken.
TEST(ChirrupBlockWrites, WhatADriverDidNotTakeIsWrittenAgain) {
    CallerScript script = CallerScript().Notice().BlockOutput('k').Quit();
    DosBoxRun run("ChirrupBlockWrites.Short");
    for (const char* program : {"chirrup.com", "fixctl.com", "fossfix.com"}) run.AddProgram(program);
    run.AddFile("KEYS.BIN", script.Keys());
    run.Command("FOSSFIX");
    run.Command("FIXCTL OPTION 0 1 16");
    run.Command("FIXCTL FEEDFILE 0 KEYS.BIN");
    run.Command("CHIRRUP 1");
    run.Command("FIXCTL TX 0");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);
    for (const DosCommandResult& command : result.Commands) EXPECT_EQ(command.ErrorLevel, 0) << command.Line;
    ExpectSameBytes(result.Commands[4].Output, script.Transmitted({}), "transmitted");
}

INSTANTIATE_TEST_SUITE_P(LowerDrivers, ChirrupDialogue, testing::ValuesIn(kLowerDrivers),
                         [](const testing::TestParamInfo<LowerDriver>& info) { return std::string(info.param.Name); });

}  // namespace
