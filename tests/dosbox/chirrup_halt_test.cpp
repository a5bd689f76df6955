// chirrup's halt when it cannot tell the port, with its pause measured in
// the emulated machine's own time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct HaltCase {
    const char* Name;
    const char* Arguments;
    const char* WcPortId;  // nullptr: not set
    const char* Screen;
};

void PrintTo(const HaltCase& c, std::ostream* os) { *os << c.Name; }

const char kCommandLineHalt[] = "HALTED! - Invalid port number specified on command line";
const char kEnvironmentHalt[] = "HALTED! - Invalid port number from WCPORTID";

const HaltCase kHaltCases[] = {
    {"Letter", " X", "1", kCommandLineHalt},
    {"DigitThenLetter", " 1A", nullptr, kCommandLineHalt},
    {"NoWcPortId", "", nullptr, kEnvironmentHalt},
    {"WcPortIdNotANumber", "", "abc", kEnvironmentHalt},
    // A port that reads well, but only the BIOS answers INT 14h.
    {"NoFossilDriver", " 1", nullptr, "HALTED! - No FOSSIL driver found on INT 14h"},
};

constexpr long kTicksPerDay = 0x1800B0;  // where the BIOS count wraps at midnight

long TicksBetween(const DosCommandResult& before, const DosCommandResult& after) {
    long elapsed = std::stol(after.Output) - std::stol(before.Output);
    return elapsed < 0 ? elapsed + kTicksPerDay : elapsed;
}

class ChirrupHalt : public testing::TestWithParam<HaltCase> {};

// CHIRTICK prints the BIOS tick count, which the emulated timer advances:
// read before and after chirrup, it gives the pause in the machine's time,
// however busy the host is.  Two readings back to back first measure what
// the batch steps between commands cost, and that is taken off.
TEST_P(ChirrupHalt, ShowsTheReasonPausesFiveSecondsAndEndsWithExitCodeOne) {
    const HaltCase& c = GetParam();
    DosBoxRun run(std::string("ChirrupHalt.") + c.Name);
    run.AddProgram("chirrup.com");
    run.AddProgram("chirtick.com");
    if (c.WcPortId) run.SetEnvironment("WCPORTID", c.WcPortId);
    run.Command("CHIRTICK");
    run.Command("CHIRTICK");
    run.Command(std::string("CHIRRUP") + c.Arguments);
    run.Command("CHIRTICK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    for (const DosCommandResult& command : result.Commands) ASSERT_TRUE(command.Finished) << command.Line;

    const DosCommandResult& chirrup = result.Commands[2];
    EXPECT_EQ(chirrup.Screen, c.Screen);
    EXPECT_EQ(chirrup.ErrorLevel, 1);
    EXPECT_EQ(chirrup.Output, "");  // the local console, not standard output

    long overhead = TicksBetween(result.Commands[0], result.Commands[1]);
    long pause = TicksBetween(result.Commands[1], result.Commands[3]) - overhead;
    // DOSBox's clock is the emulated instructions: the batch steps cost
    // the same every time.  QEMU's is the host's: under FreeDOS the steps
    // take a few ticks, more on a busy host, and loading CHIRRUP more than
    // CHIRTICK, so only the lower bound stays exact there; the upper one
    // still tells a five-second pause from a ten-second one (measured: up
    // to 22 ticks over on a loaded host).
    const long slack = SelectedDosPlatform() == DosPlatform::DosBox ? 1 : 60;
    EXPECT_LE(overhead, slack);
    // 5000 ms are 91.0 ticks of 54.9 ms.  DOSBox's BIOS wait runs about 2%
    // short (a 5000 ms wait reads 89 ticks), and each reading may fall up
    // to a tick either way.
    EXPECT_GE(pause, 87) << "ticks " << result.Commands[1].Output << " to " << result.Commands[3].Output;
    EXPECT_LE(pause, 92 + slack) << "ticks " << result.Commands[1].Output << " to " << result.Commands[3].Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChirrupHalt, testing::ValuesIn(kHaltCases),
                         [](const testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.Name); });

}  // namespace
