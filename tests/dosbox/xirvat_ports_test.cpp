// XIRVAT PORTS=n in DOS: the report, the memory it keeps (from the memory
// walk, against the map), PORTMODE on a port with an area and on one
// without, and the values it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "xirvat/xirvat_state.h"

namespace {

using xirvat::XirvatState;

const char kBanner[] = "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\n";
const char kReport[] =
    "    Size: 19\r\n     Ver: 5\r\n     Rev: 1\r\n  Insize: 256\r\n InAvail: 256\r\n Outsize: 256\r\nOutAvail: 256\r\n"
    "   Ident: Tavrix simulated FOSSIL\r\n";
const char kInstalled[] = "Tavrix Installed OK\r\n0\r\n0\r\n";

// Where the map puts the state (the last thing in the resident part
// before the private stacks), how big it is there, and the stacks' size.
struct StateInMap {
    unsigned Address = 0, Size = 0, Stacks = 0;
};

StateInMap StateFromMap() {
    std::ifstream map(DosProgramPath("xirvat.map"));
    StateInMap found;
    unsigned stacksStart = 0, stacksEnd = 0;
    for (std::string word; map >> word;) {
        if (word == ".resident_tail") {
            std::string address, size;
            if (map >> address >> size && address.rfind("0x", 0) == 0) {
                found.Address = std::stoul(address.substr(2), nullptr, 16);
                found.Size = std::stoul(size.substr(2), nullptr, 16);
            }
        } else if (word.rfind("0x", 0) == 0) {
            std::string name;
            if (!(map >> name)) break;
            if (name == "RequestStacksStart") stacksStart = std::stoul(word.substr(2), nullptr, 16);
            if (name == "RequestStacksEnd") stacksEnd = std::stoul(word.substr(2), nullptr, 16);
        }
    }
    found.Stacks = stacksEnd - stacksStart;
    return found;
}

// What going resident keeps with n areas: from the PSP through the
// paragraph that holds the end of the private stacks, which follow the
// last area at the next doubleword.
long KeptWithAreas(const StateInMap& state, unsigned areas) {
    unsigned areasEnd = state.Address + offsetof(XirvatState, OutputAreas) + areas * sizeof(xirvat::PortOutputArea);
    unsigned end = ((areasEnd + 3) & ~3u) + state.Stacks;
    return (end / 16 + 1) * 16L;
}

// The bytes in the blocks the program's PSP owns, from MCBWALK's
// "SSSS size NNNN owner OOOO NAME" lines; -1 when it has none.
long BytesKept(const std::string& walk, const std::string& program) {
    std::vector<std::pair<std::string, long>> blocks;
    std::string psp;
    std::istringstream lines(walk);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string segment, sizeWord, size, ownerWord, owner, name;
        if (!(words >> segment >> sizeWord >> size >> ownerWord >> owner)) continue;
        words >> name;
        if (!name.empty() && name.back() == '\r') name.pop_back();
        blocks.emplace_back(owner, std::stol(size, nullptr, 16));
        if (name == program) psp = owner;
    }
    if (psp.empty()) return -1;
    long paragraphs = 0;
    for (auto& [owner, size] : blocks) {
        if (owner == psp) paragraphs += size;
    }
    return paragraphs * 16;
}

TEST(XirvatPorts, ThreePortsKeepThreeAreasAndPortModeIsRefusedDigiOnTheFourth) {
    StateInMap state = StateFromMap();
    ASSERT_EQ(state.Size, sizeof(XirvatState)) << "the host's layout of the state is the DOS build's";
    ASSERT_GT(state.Stacks, 0u);
    DosBoxRun run("XirvatPorts.Three");
    for (const char* program : {"fossfix.com", "xirvat.com", "mcbwalk.com", "portmode.com"}) run.AddProgram(program);
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT PORTS=3");
    run.Command("MCBWALK");
    run.Command("PORTMODE 2 DIGI");
    run.Command("PORTMODE 3 DIGI");
    run.Command("PORTMODE 24 DIGI LOCK");
    run.Command("PORTMODE 3 SHOW");
    run.Command("PORTMODE 2 FOSSIL");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);

    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[0].Output,
              std::string(kBanner) + kReport + "PORTS=3: ports 0 to 2 can be switched to DIGI\r\n" + kInstalled);
    long kept = BytesKept(result.Commands[1].Output, "XIRVAT");
    EXPECT_EQ(kept, KeptWithAreas(state, 3)) << result.Commands[1].Output;
    // 22 areas of 245 bytes fewer than with all 25, to the paragraph.
    long saved = KeptWithAreas(state, kPortCount) - kept;
    EXPECT_LE(saved, 245 * 22 + 15);
    EXPECT_GE(saved, 245 * 22 - 15);

    const struct {
        int ExitCode;
        const char* Output;
    } portmode[] = {
        {0, "Port 2: DigiBoard interface (XIRVAT)\r\n"},
        {1, "Port 3: no output area: load XIRVAT with PORTS=... (XIRVAT)\r\n"},
        {1, "Port 24: no output area: load XIRVAT with PORTS=... (XIRVAT)\r\n"},
        {0, "Port 3: FOSSIL interface (XIRVAT)\r\nSettings locked: no\r\nData waiting: no\r\nFunctions used: none\r\n"},
        {0, "Port 2: FOSSIL interface (XIRVAT)\r\n"},
    };
    for (size_t i = 0; i < 5; ++i) {
        const DosCommandResult& ran = result.Commands[2 + i];
        EXPECT_EQ(ran.ErrorLevel, portmode[i].ExitCode) << ran.Line;
        EXPECT_EQ(ran.Output, portmode[i].Output) << ran.Line;
    }
}

// Each bad value: the message, exit code 2 for a batch file, no memory
// kept; then the smallest good one, which keeps one area.
TEST(XirvatPorts, BadValuesAreRefusedWithExitCode2AndOnePortKeepsOneArea) {
    StateInMap state = StateFromMap();
    const std::vector<std::string> bad = {"PORTS=0", "PORTS=26", "PORTS=x", "PORTS="};
    DosBoxRun run("XirvatPorts.Bad");
    for (const char* program : {"fossfix.com", "xirvat.com", "mcbwalk.com"}) run.AddProgram(program);
    run.Command("FOSSFIX", false);
    run.Command("MCBWALK");
    for (const std::string& word : bad) run.Command("XIRVAT DEL " + word);
    run.Command("MCBWALK");
    run.Command("XIRVAT PORTS=1");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), bad.size() + 4);

    for (size_t i = 0; i < bad.size(); ++i) {
        const DosCommandResult& ran = result.Commands[1 + i];
        EXPECT_EQ(ran.ErrorLevel, 2) << ran.Line;
        EXPECT_EQ(ran.Output,
                  std::string(kBanner) + bad[i] + ": the number of ports must be 1 to 25 - XIRVAT NOT INSTALLED.\r\n");
    }
    EXPECT_EQ(result.Commands[1 + bad.size()].Output, result.Commands[0].Output) << "no memory kept";
    const DosCommandResult& one = result.Commands[2 + bad.size()];
    EXPECT_EQ(one.ErrorLevel, 0);
    EXPECT_EQ(one.Output, std::string(kBanner) + kReport + "PORTS=1: ports 0 to 0 can be switched to DIGI\r\n" + kInstalled);
    EXPECT_EQ(BytesKept(result.Commands[3 + bad.size()].Output, "XIRVAT"), KeptWithAreas(state, 1));
}

}  // namespace
