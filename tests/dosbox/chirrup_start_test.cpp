// chirrup's start in DOSBox over the FOSSIL driver stand-in.
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"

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
    run.Command("CHIRRUP 0");
    run.Command("CHIRRUP $A extra");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    const char* announcements[] = {
        "Using Fossil Port# 2  (Wildcat port #3)",
        "Using Fossil Port# 0  (Wildcat port #1)",
        "Using Fossil Port# 65535  (Wildcat port #0)",
        "Using Fossil Port# 9  (Wildcat port #10)",
    };
    for (int i = 0; i < 4; ++i) {
        const DosCommandResult& c = result.Commands[i];
        EXPECT_TRUE(c.Finished) << c.Line;
        EXPECT_EQ(c.ErrorLevel, 0) << c.Line;
        EXPECT_EQ(c.Screen, std::string(announcements[i]) + "\n\n" + kMenuScreen) << c.Line;
        EXPECT_EQ(c.Output, "") << c.Line;  // the console, not standard output
    }
}

}  // namespace
