// A request for help answers with the program's usage and exit code 0
// before the program looks at anything: nothing is probed, hooked or
// changed.  Each program without help would end otherwise here (TAVRIX
// would install over DIGIFIX; XIRVAT finds no FOSSIL driver, CHIRRUP
// none either, and PORTMODE gets no port).
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct HelpCase {
    const char* Command;
    const char* FirstLine;
    const char* LastLine;
};

const HelpCase kHelpCases[] = {
    {"TAVRIX /?", "Usage: TAVRIX [first-channel]", "Example: TAVRIX 8"},
    {"TAVRIX -h", "Usage: TAVRIX [first-channel]", "Example: TAVRIX 8"},
    {"XIRVAT /H", "Usage: XIRVAT [DEL] [PORTS=n]", "Example: XIRVAT DEL"},
    {"XIRVAT -? PORTS=0", "Usage: XIRVAT [DEL] [PORTS=n]", "Example: XIRVAT DEL"},
    {"PORTMODE -?", "Usage: PORTMODE port FOSSIL|DIGI [LOCK]   or   PORTMODE port SHOW|INIT", "Example: PORTMODE 0 FOSSIL"},
    {"PORTMODE /h 0 FOSSIL", "Usage: PORTMODE port FOSSIL|DIGI [LOCK]   or   PORTMODE port SHOW|INIT",
     "Example: PORTMODE 0 FOSSIL"},
    {"CHIRRUP -H", "Usage: CHIRRUP [port]", "Example: CHIRRUP 1"},
    {"CHIRRUP /?", "Usage: CHIRRUP [port]", "Example: CHIRRUP 1"},
};

TEST(HelpSwitch, EveryProgramAnswersWithItsUsageAndChangesNothing) {
    DosBoxRun run("HelpSwitch.Usage");
    for (const char* program : {"digifix.com", "fixctl.com", "tavrix.com", "xirvat.com", "portmode.com", "chirrup.com",
                                "vectors.com", "mcbwalk.com"}) {
        run.AddProgram(program);
    }
    run.Command("DIGIFIX > NUL", false);
    run.Command("FIXCTL CLEAR > NUL", false);
    run.Command("VECTORS");
    run.Command("MCBWALK");
    for (const HelpCase& c : kHelpCases) run.Command(c.Command);
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command("FIXCTL LOG");
    run.Command("TAVRIX");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    const size_t cases = sizeof kHelpCases / sizeof kHelpCases[0];
    ASSERT_EQ(result.Commands.size(), cases + 6);

    for (size_t i = 0; i < cases; ++i) {
        const HelpCase& c = kHelpCases[i];
        const DosCommandResult& help = result.Commands[2 + i];
        EXPECT_TRUE(help.Finished) << c.Command;
        EXPECT_EQ(help.ErrorLevel, 0) << c.Command;
        const std::string& out = help.Output;
        EXPECT_EQ(out.substr(0, std::string(c.FirstLine).size() + 2), std::string(c.FirstLine) + "\r\n") << out;
        std::string last = std::string("\r\n") + c.LastLine + "\r\n";
        ASSERT_GE(out.size(), last.size()) << out;
        EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
        EXPECT_NE(out.find("\r\nExit codes: 0 "), std::string::npos) << out;
    }
    EXPECT_EQ(result.Commands[cases + 2].Output, result.Commands[0].Output) << "a vector changed";
    EXPECT_EQ(result.Commands[cases + 3].Output, result.Commands[1].Output) << "the memory chain changed";
    EXPECT_EQ(result.Commands[cases + 4].Output, "") << "calls reached the DigiBoard driver";
    const DosCommandResult& tavrix = result.Commands[cases + 5];
    EXPECT_EQ(tavrix.ErrorLevel, 0);
    EXPECT_NE(tavrix.Output.find("Tavrix Installed OK"), std::string::npos) << tavrix.Output;
}

}  // namespace
