// TAVRIX.COM's start-up in DOSBox over DIGIFIX: the report for several
// driver configurations with its exit code, what stays in memory, the
// refused residency, and an installation under DOS 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

const std::string kBanner = "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\n";

std::string Unexpected(const std::string& registers) {
    return kBanner + "\r\nUnexpected DigiBoard Result " + registers + " - TAVRIX NOT INSTALLED.\r\n";
}

// The program blocks that MCBWALK shows by the name TAVRIX (DOSBox and
// FreeDOS name a program's own block, not its environment).
int TavrixBlocks(const std::string& chain) {
    int count = 0;
    std::istringstream lines(chain);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" TAVRIX") != std::string::npos) ++count;
    }
    return count;
}

// The channels of the probe calls in FIXCTL LOG's lines ("in 0601 0000
// 0000 0010 ..."), in order.
std::vector<std::string> ProbedChannels(const std::string& log) {
    std::vector<std::string> channels;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("in 0601 ", 0) == 0) channels.push_back(line.substr(18, 4));
    }
    return channels;
}

std::vector<std::string> Channels(int from, int to) {
    std::vector<std::string> channels;
    for (int c = from; c <= to; ++c) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", c);
        channels.push_back(text);
    }
    return channels;
}

// What going resident keeps, from the map of the DOS build: the
// paragraphs from the PSP through the one that holds the heap top.
int ResidentParagraphsFromMap() {
    std::ifstream map(DosProgramPath("tavrix.map"));
    for (std::string line; std::getline(map, line);) {
        std::istringstream words(line);
        std::string address, symbol;
        if (words >> address >> symbol && symbol == "__heap_start" && address.rfind("0x", 0) == 0) {
            return std::stoi(address.substr(2), nullptr, 16) / 16 + 1;
        }
    }
    return -1;
}

struct ReportCase {
    const char* Driver;   // DIGIFIX's command line, or nullptr for none
    const char* Tavrix;   // TAVRIX's command line
    int ExitCode;
    std::string Output;
    std::vector<std::string> Probed;  // channels of the probe calls, when a DIGIFIX logs them
};

}  // namespace

// A few configurations per run: each DIGIFIX goes resident on top of the
// one before and answers every call itself, so a TAVRIX that stays below
// takes no part in the later cases.
TEST(TavrixStartup, ReportsForDriverConfigurations) {
    const std::vector<ReportCase> cases = {
        // The DOSBox BIOS alone: no DigiBoard driver answers, and the
        // BIOS leaves the probe as it was.
        {nullptr, "TAVRIX", 2, Unexpected("0601 0000 0000 0018"), {}},
        {"SILENT", "TAVRIX", 2, Unexpected("0601 0000 0000 0018"), Channels(0, 24)},
        // 25 channels are too many for any driver.
        {"CHANNELS=25", "TAVRIX", 2, Unexpected("0019 0314 0003 0000"), Channels(0, 0)},
        // The first answer comes from channel 24 itself.
        {"FIRST=24 5:8:E000", "TAVRIX", 2, Unexpected("0008 0314 0001 0018"), Channels(0, 24)},
        // Starting at 24 makes one probe, and channel 24 is not served.
        {"", "TAVRIX 24", 2, Unexpected("0601 0000 0000 0018"), Channels(24, 24)},
        // The four other board types, and a code the table lacks.
        {"1:8:C000 2:8:C400 5:4:C800 9:4:CC00", "TAVRIX", 0,
         kBanner +
             "# channels  : 24\r\n"
             "1st Channel : 0\r\n"
             "Digi Ver    : 3.20\r\n"
             "Total Boards: 4\r\n"
             "Board type : COM/8i at C000:0000, channels 0-7\r\n"
             "Board type : MC/8i at C400:0000, channels 8-15\r\n"
             "Board type : PC/4m at C800:0000, channels 16-19\r\n"
             "Board type : Unknown (9)/4 at CC00:0000, channels 20-23\r\n"
             "Tavrix Installed OK\r\n",
         Channels(0, 0)},
        // $10 is channel 16: one probe, answered at once.
        {"FIRST=16 VER=2.5 3:8:D000", "TAVRIX $10", 0,
         kBanner +
             "# channels  : 8\r\n"
             "1st Channel : 16\r\n"
             "Digi Ver    : 2.5\r\n"
             "Total Boards: 1\r\n"
             "Board type : PC/8e at D000:0000, channels 16-23\r\n"
             "Tavrix Installed OK\r\n",
         Channels(16, 16)},
        // A parameter that is not a number starts at channel 0.
        {"FIRST=3 4:16:D000", "TAVRIX COM1", 0,
         kBanner +
             "# channels  : 16\r\n"
             "1st Channel : 3\r\n"
             "Digi Ver    : 3.20\r\n"
             "Total Boards: 1\r\n"
             "Board type : PC/16i at D000:0000, channels 3-18\r\n"
             "Tavrix Installed OK\r\n",
         Channels(0, 3)},
        // A driver without boards.
        {"BOARDS=0 CHANNELS=8", "TAVRIX", 0,
         kBanner +
             "# channels  : 8\r\n"
             "1st Channel : 0\r\n"
             "Digi Ver    : 3.20\r\n"
             "Total Boards: 0\r\n"
             "Tavrix Installed OK\r\n",
         Channels(0, 0)},
    };
    // Each DIGIFIX keeps 64 KiB: under FreeDOS, whose shell keeps 80 KiB
    // of its own, no more than four fit with room to spare.
    constexpr size_t kCasesPerRun = 4;
    for (size_t first = 0; first < cases.size(); first += kCasesPerRun) {
        size_t end = std::min(cases.size(), first + kCasesPerRun);
        DosBoxRun run("TavrixStartup.Reports" + std::to_string(first / kCasesPerRun + 1));
        for (const char* program : {"digifix.com", "tavrix.com", "fixctl.com", "mcbwalk.com"}) run.AddProgram(program);
        run.SetDosVersion(5, 0);
        std::vector<int> reportAt, logAt, chainAt;
        int recorded = 0;
        for (size_t i = first; i < end; ++i) {
            const ReportCase& c = cases[i];
            if (c.Driver) {
                run.Command(std::string("DIGIFIX ") + c.Driver);
                ++recorded;
            }
            run.Command(c.Tavrix);
            reportAt.push_back(recorded++);
            if (c.Driver) {
                run.Command("FIXCTL LOG");
                logAt.push_back(recorded++);
            } else {
                logAt.push_back(-1);
            }
            run.Command("MCBWALK");
            chainAt.push_back(recorded++);
        }
        DosBoxResult result = run.Execute();
        ASSERT_FALSE(result.TimedOut);
        ASSERT_EQ(result.Commands.size(), static_cast<size_t>(recorded));

        int installed = 0;
        for (size_t i = first; i < end; ++i) {
            const ReportCase& c = cases[i];
            const DosCommandResult& report = result.Commands[reportAt[i - first]];
            SCOPED_TRACE(std::string(c.Driver ? c.Driver : "(no driver)") + " / " + c.Tavrix);
            if (c.Driver) {
                const DosCommandResult& driver = result.Commands[reportAt[i - first] - 1];
                ASSERT_EQ(driver.ErrorLevel, 0) << driver.Output;
            }
            EXPECT_EQ(report.ErrorLevel, c.ExitCode);
            EXPECT_EQ(report.Output, c.Output);
            if (c.Driver) {
                EXPECT_EQ(ProbedChannels(result.Commands[logAt[i - first]].Output), c.Probed);
            }
            // Exit code 2 leaves nothing behind; 0 leaves one more TAVRIX.
            if (c.ExitCode == 0) ++installed;
            const std::string& chain = result.Commands[chainAt[i - first]].Output;
            EXPECT_EQ(TavrixBlocks(chain), installed) << chain;
        }
    }
}

// A resident program whose timer handler the resident manager cannot
// patch makes going resident fail: the message with the resident size,
// exit code 4, and INT 14h back on the DigiBoard driver.
TEST(TavrixStartup, RefusedResidencyRestoresInt14) {
    DosBoxRun run("TavrixStartup.Refused");
    for (const char* program : {"digifix.com", "tavrix.com", "int14.com", "marktimr.com", "mcbwalk.com", "fixctl.com"}) {
        run.AddProgram(program);
    }
    run.SetDosVersion(5, 0);
    run.Command("DIGIFIX", false);
    run.Command("MARKTIMR N", false);
    run.Command("INT14 AX=0300 DX=0005 ENTRY=16");
    run.Command("TAVRIX");
    run.Command("INT14 AX=0300 DX=0005 ENTRY=16");
    run.Command("MCBWALK");
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);

    const DosCommandResult& tavrix = result.Commands[1];
    EXPECT_EQ(tavrix.ErrorLevel, 4);
    EXPECT_EQ(tavrix.Output, kBanner +
                                 "# channels  : 24\r\n"
                                 "1st Channel : 0\r\n"
                                 "Digi Ver    : 3.20\r\n"
                                 "Total Boards: 3\r\n"
                                 "Board type : PC/8e at D000:0000, channels 0-7\r\n"
                                 "Board type : PC/8i at D400:0000, channels 8-15\r\n"
                                 "Board type : PC/8m at D800:0000, channels 16-23\r\n"
                                 "Tavrix Installed OK\r\n"
                                 "\a\a\aERROR: Failed to go resident, TAVRIX NOT INSTALLED" +
                                 std::to_string(ResidentParagraphsFromMap()) + "\r\n");
    // The same handler entry before and after, and the call reaches it.
    EXPECT_EQ(result.Commands[2].Output, result.Commands[0].Output);
    EXPECT_NE(result.Commands[2].Output.find("ENTRY "), std::string::npos);
    EXPECT_EQ(TavrixBlocks(result.Commands[3].Output), 0) << result.Commands[3].Output;
    std::string log = result.Commands[4].Output;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7)
        << "two status calls, the look for an installed copy and four probes:\n" << log;
    // The look for a copy of itself asks port 0 for no change.
    EXPECT_NE(log.find("\nin 55AA 0004 0000 0000 "), std::string::npos) << log;
}

// The memory top in TAVRIX's PSP, lowered by the fixture during the first
// call TAVRIX makes, tells going resident that the block is smaller than
// the resident part: it refuses, TAVRIX says so with the resident size,
// ends with exit code 4 and leaves every vector as it was.  With the top
// exactly at the resident part's end it stays.  The block itself is as DOS
// made it, so the start passes the run time's own check.
TEST(TavrixStartup, GoingResidentRefusesABlockSmallerThanTheResidentPart) {
    DosBoxRun run("TavrixStartup.SmallBlock");
    for (const char* program : {"digifix.com", "tavrix.com", "vectors.com", "mcbwalk.com", "fixctl.com"}) {
        run.AddProgram(program);
    }
    int resident = ResidentParagraphsFromMap();
    ASSERT_GT(resident, 0);
    run.Command("DIGIFIX", false);
    run.Command("VECTORS");
    run.Command("FIXCTL MEMTOP " + std::to_string(resident - 1));
    run.Command("TAVRIX");
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command("FIXCTL MEMTOP " + std::to_string(resident));
    run.Command("TAVRIX");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 8u);

    const DosCommandResult& refused = result.Commands[2];
    EXPECT_EQ(refused.ErrorLevel, 4);
    std::string message = "Tavrix Installed OK\r\n\a\a\aERROR: Failed to go resident, TAVRIX NOT INSTALLED" +
                          std::to_string(resident) + "\r\n";
    ASSERT_GE(refused.Output.size(), message.size()) << refused.Output;
    EXPECT_EQ(refused.Output.substr(refused.Output.size() - message.size()), message) << refused.Output;
    EXPECT_EQ(result.Commands[3].Output, result.Commands[0].Output);
    EXPECT_EQ(result.Commands[4].ErrorLevel, 0) << result.Commands[4].Output;
    EXPECT_EQ(TavrixBlocks(result.Commands[4].Output), 0) << result.Commands[4].Output;

    const DosCommandResult& stayed = result.Commands[6];
    EXPECT_EQ(stayed.ErrorLevel, 0);
    EXPECT_EQ(stayed.Output.find("ERROR"), std::string::npos) << stayed.Output;
    EXPECT_EQ(result.Commands[7].ErrorLevel, 0) << result.Commands[7].Output;
    EXPECT_EQ(TavrixBlocks(result.Commands[7].Output), 1) << result.Commands[7].Output;
}
