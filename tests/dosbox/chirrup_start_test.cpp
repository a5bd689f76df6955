// chirrup's start in DOSBox over the FOSSIL driver stand-in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"

namespace {

const std::string kMenuScreen =
    "Fossil Test Program:\n"
    "  1. Echo back test\n"
    "  2. Block Output Test\n"
    "  3. Block Input Test\n"
    "  4. Get current line status\n"
    "  5. Drop DTR test (this will hang you up)\n"
    "  Q. Quit Chirrup";

// Without a carrier the dialogue ends after one menu and the first key,
// whatever it is (a receive waits for one).  That is enough to see the
// announcement, the menu on the local screen and the end.
TEST(ChirrupStart, AnnouncesThePortAndRunsTheMenuOnTheLocalScreen) {
    DosBoxRun run("ChirrupStart.Announce");
    run.AddProgram("chirrup.com");
    run.AddProgram("fossfix.com");
    run.AddProgram("fixctl.com");
    run.SetEnvironment("WCPORTID", " 3 ");  // DOSBox keeps the leading blank only
    run.Command("FOSSFIX > NUL", false);
    for (const char* port : {"0", "2", "9"}) {
        run.Command(std::string("FIXCTL CARRIER ") + port + " 0 > NUL", false);
        run.Command(std::string("FIXCTL FEED ") + port + " x > NUL", false);  // not a choice the menu offers
    }
    run.Command("CHIRRUP");
    run.Command("CHIRRUP 1");
    run.Command("CHIRRUP $A extra");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 3u);
    const char* announcements[] = {
        "Using Fossil Port# 2  (Wildcat port #3)",
        "Using Fossil Port# 0  (Wildcat port #1)",
        "Using Fossil Port# 9  (Wildcat port #10)",
    };
    for (int i = 0; i < 3; ++i) {
        const DosCommandResult& c = result.Commands[i];
        EXPECT_TRUE(c.Finished) << c.Line;
        EXPECT_EQ(c.ErrorLevel, 0) << c.Line;
        EXPECT_EQ(c.Screen, std::string(announcements[i]) + "\n\n" + kMenuScreen) << c.Line;
        EXPECT_EQ(c.Output, "") << c.Line;  // the console, not standard output
    }
}

// The port is activated first (FOSSIL 04h), and the driver's answer
// decides: without 1954h CHIRRUP halts, naming the Wildcat port, and asks
// nothing more of the port.  Port 0 is FOSSIL port 65535, 26 is port 25,
// past FOSSFIX's 0 to 24; TAVRIX's port 5 in pass-through hands the call
// to the DigiBoard driver, whose 04h answers otherwise.
struct PortCase {
    const char* Name;
    std::vector<const char*> Programs;
    std::vector<const char*> Load;
    const char* Port;        // CHIRRUP's parameter; FIXCTL's port is one below
    const char* Halt;        // nullptr: the port is served and the menu runs
    const char* FirstCall;   // AX and DX of the first call the fixture logs
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<const char*> kFossfix{"fossfix.com"};
const std::vector<const char*> kTavrix{"digifix.com", "tavrix.com", "portmode.com"};

const PortCase kPortCases[] = {
    {"PortZero", kFossfix, {"FOSSFIX"}, "0", "HALTED! - Port 0 is not served by a FOSSIL driver", "0400 FFFF"},
    {"PortPastTheDriver", kFossfix, {"FOSSFIX"}, "26", "HALTED! - Port 26 is not served by a FOSSIL driver", "0400 0019"},
    {"TavrixPassThrough", kTavrix, {"DIGIFIX", "TAVRIX"}, "6", "HALTED! - Port 6 is not served by a FOSSIL driver",
     "0400 0005"},
    {"FossfixPort", kFossfix, {"FOSSFIX"}, "25", nullptr, "0400 0018"},
    // TAVRIX answers 04h itself: DTR and RTS up on the DigiBoard driver.
    {"TavrixFossilPort", kTavrix, {"DIGIFIX", "TAVRIX", "PORTMODE 5 FOSSIL"}, "6", nullptr, "0501 0005"},
};

class ChirrupPortCheck : public testing::TestWithParam<PortCase> {};

TEST_P(ChirrupPortCheck, TheDriversAnswerToTheActivationDecides) {
    const PortCase& c = GetParam();
    DosBoxRun run(std::string("ChirrupPortCheck.") + c.Name);
    run.AddProgram("chirrup.com");
    run.AddProgram("fixctl.com");
    for (const char* program : c.Programs) run.AddProgram(program);
    for (const char* line : c.Load) run.Command(std::string(line) + " > NUL", false);
    const std::string fixturePort = std::to_string(std::stoi(c.Port) - 1);
    // Without a carrier the menu ends after one key.
    run.Command("FIXCTL CARRIER " + fixturePort + " 0 > NUL", false);
    run.Command("FIXCTL FEED " + fixturePort + " x > NUL", false);
    run.Command("FIXCTL CLEAR > NUL", false);
    run.Command(std::string("CHIRRUP ") + c.Port);
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 2u);
    const DosCommandResult& chirrup = result.Commands[0];
    ASSERT_TRUE(chirrup.Finished);
    unsigned fossilPort = static_cast<uint16_t>(std::stoi(c.Port) - 1);
    std::string announcement =
        "Using Fossil Port# " + std::to_string(fossilPort) + "  (Wildcat port #" + c.Port + ")\n";
    std::vector<LoggedCall> log = ParseFixtureLog(result.Commands[1].Output);
    ASSERT_FALSE(log.empty()) << result.Commands[1].Output;
    EXPECT_EQ(log[0].In[kLogAX] + " " + log[0].In[kLogDX], c.FirstCall);
    if (c.Halt) {
        EXPECT_EQ(chirrup.Screen, announcement + c.Halt);
        EXPECT_EQ(chirrup.ErrorLevel, 1);
        EXPECT_EQ(log.size(), 1u) << "nothing after the activation:\n" << result.Commands[1].Output;
    } else {
        EXPECT_EQ(chirrup.Screen, announcement + "\n" + kMenuScreen);
        EXPECT_EQ(chirrup.ErrorLevel, 0);
        EXPECT_GT(log.size(), 1u);
    }
    EXPECT_EQ(chirrup.Output, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ChirrupPortCheck, testing::ValuesIn(kPortCases),
                         [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.Name); });

}  // namespace
