#include "dos/help_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/sim_runtime.h"

namespace {

const char* const kLines[] = {"Usage: X [n]", "  two"};

TEST(HelpSwitchTest, OnlyTheFirstParameterAsOneOfTheFourSwitchesAsksForHelp) {
    struct Case {
        std::vector<std::string> params;
        bool help;
    } cases[] = {
        {{"/?"}, true},      {{"-?"}, true},   {{"/H"}, true},      {{"-h"}, true},      {{"/h", "3"}, true},
        {{}, false},         {{"?"}, false},   {{"/"}, false},      {{"/??"}, false},    {{"/HELP"}, false},
        {{"\\?"}, false},    {{"/X"}, false},  {{"3", "/?"}, false}, {{"H"}, false},     {{"-"}, false},
    };
    for (const Case& c : cases) {
        SimRuntimeReset();
        SimRuntime().Params = c.params;
        std::string line = c.params.empty() ? "(none)" : c.params[0];
        int exitCode = -1;
        try {
            AnswerHelpSwitch(kLines);
        } catch (const SimProgramEnd& end) {
            EXPECT_FALSE(end.RunTimeError);
            exitCode = end.ExitCode;
        }
        EXPECT_EQ(exitCode, c.help ? 0 : -1) << line;
        EXPECT_EQ(SimRuntime().StandardOutput, c.help ? "Usage: X [n]\r\n  two\r\n" : "") << line;
    }
}

}  // namespace
