// PORTMODE's command line, its refusals, and the control call it makes,
// with no driver that answers it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

const char kUsage[] = "Usage: PORTMODE port FOSSIL|DIGI [LOCK]   or   PORTMODE port SHOW|INIT\r\n";
const char kNoDriver[] = "PORTMODE: no driver answers the port-mode call on INT 14h\r\n";

struct Case {
    const char* Line;
    int ExitCode;
    std::string Output;
};

// The first four words of the "in" half of a FIXCTL LOG line: AX BX CX DX.
std::string LoggedCall(const std::string& line) {
    std::istringstream words(line);
    std::string word, call;
    words >> word;
    for (int i = 0; i < 4 && words >> word; ++i) call += (call.empty() ? "" : " ") + word;
    return call;
}

}  // namespace

TEST(PortMode, RefusalsAndNoDriver) {
    const std::vector<Case> cases = {
        {"PORTMODE", 1, kUsage},
        {"PORTMODE 3", 1, kUsage},
        {"PORTMODE three SHOW", 1, kUsage},
        {"PORTMODE 3 FOSIL", 1, kUsage},
        {"PORTMODE 3 SHOW LOCK", 1, kUsage},
        {"PORTMODE 3 FOSSIL KEEP", 1, kUsage},
        {"PORTMODE 3 DIGI LOCK NOW", 1, kUsage},
        {"PORTMODE 3 INIT LOCK", 1, kUsage},
        {"PORTMODE 25 INIT", 1, "PORTMODE: no port 25: ports are 0 to 24\r\n"},
        {"PORTMODE 25 FOSSIL", 1, "PORTMODE: no port 25: ports are 0 to 24\r\n"},
        {"PORTMODE $19 DIGI", 1, "PORTMODE: no port $19: ports are 0 to 24\r\n"},
        {"PORTMODE -1 SHOW", 1, "PORTMODE: no port -1: ports are 0 to 24\r\n"},
        // The whole number counts: none of these is port 0, 1 or 24 again.
        {"PORTMODE 65536 FOSSIL", 1, "PORTMODE: no port 65536: ports are 0 to 24\r\n"},
        {"PORTMODE -65536 FOSSIL", 1, "PORTMODE: no port -65536: ports are 0 to 24\r\n"},
        {"PORTMODE 65537 SHOW", 1, "PORTMODE: no port 65537: ports are 0 to 24\r\n"},
        {"PORTMODE 65560 DIGI", 1, "PORTMODE: no port 65560: ports are 0 to 24\r\n"},
        {"PORTMODE $10000 SHOW", 1, "PORTMODE: no port $10000: ports are 0 to 24\r\n"},
        {"PORTMODE $FFFFFFFF SHOW", 1, "PORTMODE: no port $FFFFFFFF: ports are 0 to 24\r\n"},
        // Well formed, but only the BIOS is there to answer.
        {"PORTMODE 3 SHOW", 2, kNoDriver},
        {"PORTMODE 0 fossil lock", 2, kNoDriver},
        {"PORTMODE 24 DIGI", 2, kNoDriver},
        {"PORTMODE 3 INIT", 2, "PORTMODE: no FOSSIL driver answers the initialisation on INT 14h\r\n"},
    };
    DosBoxRun run("PortMode.Refusals");
    run.AddProgram("portmode.com");
    run.AddProgram("digifix.com");
    run.AddProgram("fixctl.com");
    for (const Case& c : cases) run.Command(c.Line);
    // A DigiBoard driver knows nothing of the call either; its log shows
    // what PORTMODE asked for.
    run.Command("DIGIFIX > NUL", false);
    run.Command("FIXCTL CLEAR > NUL", false);
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"PORTMODE 5 FOSSIL", "55AA 0001 0000 0005"},
        {"PORTMODE 5 DIGI", "55AA 0000 0000 0005"},
        {"PORTMODE 5 DIGI LOCK", "55AA 0002 0000 0005"},
        {"PORTMODE 5 FOSSIL LOCK", "55AA 0003 0000 0005"},
        {"PORTMODE 17 SHOW", "55AA 0004 0000 0011"},
    };
    for (auto& [line, logged] : commands) run.Command(line);
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), cases.size() + commands.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(result.Commands[i].ErrorLevel, cases[i].ExitCode) << cases[i].Line;
        EXPECT_EQ(result.Commands[i].Output, cases[i].Output) << cases[i].Line;
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        const DosCommandResult& c = result.Commands[cases.size() + i];
        EXPECT_EQ(c.ErrorLevel, 2) << c.Line;
        EXPECT_EQ(c.Output, kNoDriver) << c.Line;
    }
    std::istringstream log(result.Commands.back().Output);
    std::vector<std::string> calls;
    for (std::string line; std::getline(log, line);) calls.push_back(LoggedCall(line));
    ASSERT_EQ(calls.size(), commands.size()) << result.Commands.back().Output;
    for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(calls[i], commands[i].second) << commands[i].first;
}

// INIT is the FOSSIL driver's own initialisation of the port, FOSSIL 04h,
// answered with 1954h; a DigiBoard driver's 04h is something else.
TEST(PortMode, InitHasTheFossilDriverInitialiseThePort) {
    DosBoxRun run("PortMode.Init");
    for (const char* program : {"portmode.com", "fossfix.com", "digifix.com", "fixctl.com"}) run.AddProgram(program);
    run.Command("FOSSFIX > NUL", false);
    run.Command("FIXCTL CLEAR > NUL", false);
    run.Command("PORTMODE 2 init");  // 0
    run.Command("FIXCTL LOG");       // 1
    run.Command("DIGIFIX > NUL", false);
    run.Command("PORTMODE 2 INIT");  // 2
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[0].Output, "Port 2: initialised by the FOSSIL driver\r\n");
    EXPECT_EQ(LoggedCall(result.Commands[1].Output), "0400 0000 0000 0002") << result.Commands[1].Output;
    EXPECT_EQ(result.Commands[2].ErrorLevel, 2);
    EXPECT_EQ(result.Commands[2].Output, "PORTMODE: no FOSSIL driver answers the initialisation on INT 14h\r\n");
}
