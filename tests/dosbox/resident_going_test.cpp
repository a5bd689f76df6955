// Going resident with the resident manager, and the timer-handler patch,
// in DOSBox.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/dosbox/dosbox_harness.h"

namespace {

// "pending 00 paragraphs 00F2 size 00F2 psp 0192": the field after name.
std::string Field(const std::string& line, const std::string& name) {
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        if (word == name && in >> word) return word;
    }
    return "";
}

TEST(GoingResident, RefusedSizesEndNormallyAndAnExactSizeStays) {
    DosBoxRun run("GoingResident.Sizes");
    run.AddProgram("restest.com");
    run.AddProgram("mcbwalk.com");
    run.Command("RESTEST VECTORS");
    run.Command("RESTEST GO SMALL");
    run.Command("RESTEST GO BIG");
    run.Command("RESTEST VECTORS");
    run.Command("RESTEST KEYS");
    run.Command("RESTEST GO EXACT");
    run.Command("MCBWALK");
    // The handlers of the copy that stayed serve everything from now on.
    run.Command("RESTEST KEYS");
    run.Command("RESTEST INT25");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 9u);

    const std::string& small = result.Commands[1].Output;
    EXPECT_EQ(Field(small, "pending"), "00");
    EXPECT_EQ(small.substr(small.find("\r\n")), "\r\nrefused\r\n");
    EXPECT_NE(result.Commands[2].Output.find("refused"), std::string::npos);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[2].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[3].Output, result.Commands[0].Output);

    const std::string& exact = result.Commands[5].Output;
    EXPECT_EQ(exact.find("refused"), std::string::npos) << exact;
    EXPECT_EQ(result.Commands[5].ErrorLevel, 0);
    std::string paragraphs = Field(exact, "paragraphs");
    std::string psp = Field(exact, "psp");
    ASSERT_EQ(Field(exact, "size"), paragraphs);
    // The block DOS keeps is the PSP's and holds exactly that many paragraphs.
    std::istringstream chain(result.Commands[6].Output);
    bool found = false;
    for (std::string line; std::getline(chain, line);) {
        if (Field(line, "owner") == psp && line.find("RESTEST") != std::string::npos) {
            found = true;
            EXPECT_EQ(Field(line, "size"), paragraphs) << line;
            EXPECT_EQ(std::stoi(line.substr(0, 4), nullptr, 16) + 1, std::stoi(psp, nullptr, 16)) << line;
        }
    }
    EXPECT_TRUE(found) << result.Commands[6].Output;

    EXPECT_EQ(result.Commands[7].Output, result.Commands[4].Output);
    EXPECT_EQ(result.Commands[8].Output, "stack words left 0001 AX=0000\r\n");
}

// MARKTIMR goes resident with a marked timer handler; RESTEST then shows
// the bytes from five before its entry on, after the manager's patch.
TEST(GoingResident, MarkedTimerHandlerIsPatchedOrGoingResidentIsRefused) {
    DosBoxRun run("GoingResident.TimerPatch");
    run.AddProgram("restest.com");
    run.AddProgram("marktimr.com");
    for (const char* variant : {"S", "E", "C", "N"}) {
        run.Command(std::string("MARKTIMR ") + variant);
        run.Command("RESTEST PATCH");
    }
    run.Command("RESTEST VECTORS");
    run.Command("RESTEST GO EXACT");
    run.Command("RESTEST VECTORS");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 11u);
    const char* expected[] = {
        // JE after the signature becomes JMP.
        "pending 00 bytes 90 53 4B 42 49 EB 06 8C CB 3B C3 EB 00 2E FF 2E\r\n",
        // JMP there already: written again, nothing pending.
        "pending 00 bytes 90 53 4B 42 49 EB 06 8C CB 3B C3 EB 00 2E FF 2E\r\n",
        // A far return before the marker: not a marked handler.
        "pending 00 bytes CB 53 4B 42 49 EB 06 8C CB 3B C3 74 00 2E FF 2E\r\n",
        // Marker without the signature: nothing to patch.
        "pending 01 bytes 90 53 4B 42 49 EB 06 8C CB 3B C4 74 00 2E FF 2E\r\n",
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result.Commands[2 * i].ErrorLevel, 0) << result.Commands[2 * i].Output;
        EXPECT_EQ(result.Commands[2 * i + 1].Output, expected[i]) << result.Commands[2 * i].Line;
    }
    const std::string& go = result.Commands[9].Output;
    EXPECT_EQ(Field(go, "pending"), "01");
    EXPECT_NE(go.find("\r\nrefused\r\n"), std::string::npos) << go;
    EXPECT_EQ(result.Commands[9].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[10].Output, result.Commands[8].Output);
}

}  // namespace
