// XIRVAT's start-up in DOSBox: the report over the FOSSIL fixture, the
// DEL keyword, the refusal when no FOSSIL driver holds INT 14h, and the
// resident image it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/dosbox/dosbox_harness.h"
#include "xirvat/xirvat_state.h"

namespace {

const char kBanner[] = "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\n";
const char kInstalled[] = "Tavrix Installed OK\r\n0\r\n0\r\n";

std::string Report(const std::string& rev, const std::string& insize, const std::string& inAvail,
                   const std::string& outsize, const std::string& outAvail, const std::string& ident) {
    return std::string(kBanner) + "    Size: 19\r\n     Ver: 5\r\n     Rev: " + rev + "\r\n  Insize: " + insize +
           "\r\n InAvail: " + inAvail + "\r\n Outsize: " + outsize + "\r\nOutAvail: " + outAvail +
           "\r\n   Ident: " + ident + "\r\n";
}

// The address of a symbol in XIRVAT's map, as "0x" and eight digits.
unsigned SymbolFromMap(const std::string& symbol) {
    std::ifstream map(DosProgramPath("xirvat.map"));
    for (std::string address, name; map >> address;) {
        if (address.size() == 10 && address.rfind("0x", 0) == 0 && map >> name && name == symbol) {
            return std::stoul(address.substr(2), nullptr, 16);
        }
    }
    return 0;
}

// What ResidentParagraphs gives for XIRVAT: from the PSP through the
// paragraph that holds the end of the private stacks, which follow the
// last output area.
int ResidentParagraphsFromMap() {
    // The private stacks end the resident part, after the last area.
    unsigned state = SymbolFromMap("DriverState");
    unsigned stacks = SymbolFromMap("RequestStacksStart");
    unsigned end = SymbolFromMap("RequestStacksEnd");
    if (state == 0 || stacks == 0) return -1;
    EXPECT_GE(stacks, state + offsetof(xirvat::XirvatState, OutputAreas) + sizeof xirvat::XirvatState::OutputAreas);
    return static_cast<int>(end / 16 + 1);
}

// A line of FIXCTL LOG (from 0), as words: "in" AX BX CX DX BP SI DI DS ES FL "out" ...
std::vector<std::string> LoggedCall(const std::string& log, int index) {
    std::vector<std::string> words;
    size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = log.find("\r\n", start);
        if (start != std::string::npos) start += 2;
    }
    if (start == std::string::npos) return words;
    std::string line = log.substr(start, log.find("\r\n", start) - start);
    for (size_t at = 0; at < line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

TEST(XirvatStartup, ReportsTheFossilFixtureAndStaysResident) {
    DosBoxRun run("XirvatStartup.Report");
    for (const char* program : {"fossfix.com", "xirvat.com", "fixctl.com", "mcbwalk.com", "int14.com"}) {
        run.AddProgram(program);
    }
    run.Command("FOSSFIX REV=27 INSIZE=2048 OUTSIZE=1024 ID=Twenty-char FOSSIL 1");
    run.Command("FIXCTL CLEAR");
    run.Command("XIRVAT");
    run.Command("FIXCTL LOG");
    run.Command("MCBWALK");
    run.Command("INT14 ENTRY=9");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 6u);

    const DosCommandResult& xirvat = result.Commands[2];
    EXPECT_EQ(xirvat.ErrorLevel, 0);
    EXPECT_EQ(xirvat.Output, Report("27", "2048", "2048", "1024", "1024", "Twenty-char FOSSIL 1") + kInstalled);

    // First the look for an installed copy of itself: the control call for
    // port 0 with command 04h, which no driver acts on.  FOSSFIX knows no
    // such call and leaves AX as it was.
    std::vector<std::string> look = LoggedCall(result.Commands[3].Output, 0);
    ASSERT_EQ(look.size(), 22u) << result.Commands[3].Output;
    EXPECT_EQ(look[1], "55AA");
    EXPECT_EQ(look[2], "0004");
    EXPECT_EQ(look[4], "0000");
    // Then the one information call: AX = 1B00h, CX = 19, DX = 0, into a
    // buffer inside what stays resident.
    std::vector<std::string> call = LoggedCall(result.Commands[3].Output, 1);
    ASSERT_EQ(call.size(), 22u) << result.Commands[3].Output;
    EXPECT_EQ(call[1], "1B00");
    EXPECT_EQ(call[3], "0013");
    EXPECT_EQ(call[4], "0000");
    const std::string& memory = result.Commands[4].Output;
    size_t block = memory.find(" XIRVAT\r\n");
    ASSERT_NE(block, std::string::npos) << memory;
    std::string line = memory.substr(memory.rfind("\r\n", block) + 2, block - memory.rfind("\r\n", block) - 2);
    unsigned mcb = std::stoul(line.substr(0, 4), nullptr, 16), size = std::stoul(line.substr(10, 4), nullptr, 16);
    unsigned buffer = std::stoul(call[9], nullptr, 16) * 16 + std::stoul(call[7], nullptr, 16);
    EXPECT_GE(buffer, (mcb + 1) * 16);
    EXPECT_LE(buffer + 19, (mcb + 1 + size) * 16);

    // Hooked: INT 14h now starts with XIRVAT's own FOSSIL signature, and
    // the jump skips the offset of its state.
    unsigned state = SymbolFromMap("DriverState");
    ASSERT_NE(state, 0u);
    char entry[40];
    std::snprintf(entry, sizeof entry, "ENTRY EB 07 %02X %02X 90 90 54 19 1B\r\n", state & 0xFF, state >> 8);
    EXPECT_NE(result.Commands[5].Output.find(entry), std::string::npos) << result.Commands[5].Output;
}

TEST(XirvatStartup, IdentBeginningWithAZeroByteLeavesTheLabelAlone) {
    DosBoxRun run("XirvatStartup.EmptyIdent");
    run.AddProgram("fossfix.com");
    run.AddProgram("xirvat.com");
    run.Command("FOSSFIX ID=\\00Hidden");
    run.Command("XIRVAT");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 2u);
    EXPECT_EQ(result.Commands[1].Output, Report("1", "256", "256", "256", "256", "") + kInstalled);
}

// On DOS 10 and up the resident manager's own INT 14h wrapper lies on top
// when the report looks for the driver; the driver is found below it.
TEST(XirvatStartup, FindsTheDriverBelowTheManagersWrapperOnDos10) {
    DosBoxRun run("XirvatStartup.Dos10");
    run.AddProgram("fossfix.com");
    run.AddProgram("xirvat.com");
    run.AddProgram("int14.com");
    run.SetDosVersion(10, 0);
    run.Command("FOSSFIX");
    run.Command("XIRVAT");
    run.Command("INT14 AX=1B00 CX=0013 DX=0005 SHOWBUF=4");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[1].Output, Report("1", "256", "256", "256", "256", "Tavrix simulated FOSSIL") + kInstalled);
    // A FOSSIL call passes through XIRVAT and the wrapper to the fixture.
    EXPECT_NE(result.Commands[2].Output.find("BUF 13 00 05 01\r\n"), std::string::npos) << result.Commands[2].Output;
}

// A resident program whose timer handler the resident manager cannot
// patch makes going resident fail: the message names the resident size,
// the exit code is 4, and INT 14h is the fixture's again.
TEST(XirvatStartup, RefusedResidencyNamesTheSizeAndRestoresInt14) {
    DosBoxRun run("XirvatStartup.Refused");
    for (const char* program : {"fossfix.com", "xirvat.com", "marktimr.com", "int14.com", "mcbwalk.com"}) {
        run.AddProgram(program);
    }
    run.Command("FOSSFIX", false);
    run.Command("MARKTIMR N", false);
    run.Command("INT14 AX=0300 ENTRY=9");
    run.Command("XIRVAT");
    run.Command("INT14 AX=0300 ENTRY=9");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 4);
    EXPECT_EQ(result.Commands[1].Output, Report("1", "256", "256", "256", "256", "Tavrix simulated FOSSIL") +
                                             kInstalled + "\a\a\aERROR: Failed to go resident, NOT INSTALLED" +
                                             std::to_string(ResidentParagraphsFromMap()) + "\r\n");
    EXPECT_EQ(result.Commands[2].Output, result.Commands[0].Output) << "INT 14h as before";
    EXPECT_EQ(result.Commands[3].Output.find(" XIRVAT"), std::string::npos) << result.Commands[3].Output;
}

// DOSBox's own INT 14h is the BIOS serial service: no FOSSIL signature.
TEST(XirvatStartup, WithoutAFossilDriverEndsWithCode2AndLeavesNothingBehind) {
    DosBoxRun run("XirvatStartup.NoDriver");
    run.AddProgram("xirvat.com");
    run.AddProgram("restest.com");
    run.AddProgram("mcbwalk.com");
    run.Command("MCBWALK");
    run.Command("RESTEST VECTORS");
    run.Command("XIRVAT DEL");
    run.Command("RESTEST VECTORS");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);
    EXPECT_EQ(result.Commands[2].ErrorLevel, 2);
    EXPECT_EQ(result.Commands[2].Output, std::string(kBanner) + "ERROR: No FOSSIL driver found on INT 14h, NOT INSTALLED\r\n");
    EXPECT_EQ(result.Commands[3].Output, result.Commands[1].Output) << "every vector as before";
    EXPECT_EQ(result.Commands[4].Output, result.Commands[0].Output) << "no memory kept";
}

// DEL is the first parameter exactly, upper case: it makes function 02h
// give a received 7Fh as 08h and changes no other byte.
struct DelCase {
    const char* name;
    const char* commandLine;
    const char* delivered;  // AX of function 02h for a received 7Fh
};

void PrintTo(const DelCase& c, std::ostream* os) { *os << c.commandLine; }

class XirvatDelKeyword : public ::testing::TestWithParam<DelCase> {};

TEST_P(XirvatDelKeyword, DecidesWhatAReceived7FhBecomes) {
    const DelCase& c = GetParam();
    DosBoxRun run(std::string("XirvatStartup.Del") + c.name);
    for (const char* program : {"fossfix.com", "xirvat.com", "fixctl.com", "int14.com", "portmode.com"}) {
        run.AddProgram(program);
    }
    run.Command("FOSSFIX");
    run.Command(c.commandLine);
    run.Command("PORTMODE 3 DIGI");
    run.Command("FIXCTL FEED 3 \\7F\\08A");
    for (int i = 0; i < 3; ++i) run.Command("INT14 AX=0200 DX=0003");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[4].Output.substr(0, 9), std::string("AX=") + c.delivered + "\r\n");
    EXPECT_EQ(result.Commands[5].Output.substr(0, 9), "AX=0008\r\n");
    EXPECT_EQ(result.Commands[6].Output.substr(0, 9), "AX=0041\r\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, XirvatDelKeyword,
                         ::testing::Values(DelCase{"Exact", "XIRVAT DEL", "0008"},
                                           DelCase{"ExactThenMore", "XIRVAT DEL LATER", "0008"},
                                           DelCase{"Lower", "XIRVAT del", "007F"},
                                           DelCase{"Mixed", "XIRVAT Del", "007F"},
                                           DelCase{"Longer", "XIRVAT DELETE", "007F"},
                                           DelCase{"None", "XIRVAT", "007F"},
                                           DelCase{"Second", "XIRVAT X DEL", "007F"}),
                         [](const ::testing::TestParamInfo<DelCase>& info) { return std::string(info.param.name); });

}  // namespace
