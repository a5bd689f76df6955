// The whole stack: XIRVAT over TAVRIX over the DigiBoard fixture.  TAVRIX
// gives port 3 (and port 0, which XIRVAT's start-up asks for the
// information block) the FOSSIL interface; XIRVAT then gives port 3 the
// DigiBoard interface again, so a program written for the DigiBoard
// driver reaches DIGIFIX through two translations.
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {

TEST(XirvatStack, DigiBoardStyleTextReachesDigifixIntactThroughTavrix) {
    DosBoxRun run("XirvatStack.Text");
    for (const char* program :
         {"digifix.com", "tavrix.com", "xirvat.com", "portmode.com", "fixctl.com", "digisend.com", "int14.com"}) {
        run.AddProgram(program);
    }
    std::string text;
    for (int line = 0; text.size() < 1500; ++line) {
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.\r\n";
    }
    run.AddFile("TEXT.TXT", text);
    run.Command("DIGIFIX", false);
    run.Command("TAVRIX", false);
    // With port 0 still passed to the DigiBoard driver, the information
    // call gets no FOSSIL answer: XIRVAT must not report, nor install.
    run.Command("XIRVAT");
    run.Command("PORTMODE 0 FOSSIL");
    run.Command("PORTMODE 3 FOSSIL");
    run.Command("INT14 AX=0300 DX=0003 ENTRY=9");
    run.Command("XIRVAT");
    run.Command("PORTMODE 3 DIGI");
    run.Command("FIXCTL CLEAR");
    run.Command("DIGISEND 3 TEXT.TXT");
    run.Command("FIXCTL TX 3");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 9u);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 2);
    EXPECT_NE(result.Commands[0].Output.find("ERROR: The FOSSIL driver gave no valid information block, NOT INSTALLED\r\n"),
              std::string::npos)
        << result.Commands[0].Output;
    result.Commands.erase(result.Commands.begin());
    EXPECT_EQ(result.Commands[0].Output, "Port 0: FOSSIL interface (TAVRIX)\r\n");
    EXPECT_EQ(result.Commands[1].Output, "Port 3: FOSSIL interface (TAVRIX)\r\n");
    // XIRVAT stands only on a driver that carries the FOSSIL signature.
    EXPECT_NE(result.Commands[2].Output.find(" 54 19 "), std::string::npos)
        << "TAVRIX's INT 14h entry lacks the FOSSIL signature (1954h at offset 6):\n" << result.Commands[2].Output;
    const DosCommandResult& xirvat = result.Commands[3];
    EXPECT_EQ(xirvat.ErrorLevel, 0) << xirvat.Output;
    EXPECT_NE(xirvat.Output.find("     Ver: 5\r\n"), std::string::npos) << xirvat.Output;
    EXPECT_NE(xirvat.Output.find("Tavrix Installed OK\r\n0\r\n0\r\n"), std::string::npos) << xirvat.Output;
    EXPECT_EQ(result.Commands[4].Output, "Port 3: DigiBoard interface (XIRVAT)\r\n");
    EXPECT_EQ(result.Commands[6].ErrorLevel, 0) << result.Commands[6].Output;
    EXPECT_EQ(result.Commands[7].Output, text);
}

}  // namespace
