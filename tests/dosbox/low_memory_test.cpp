// Programs started in a block too small for them: each checks the block
// DOS gave it before it writes beyond its file, and refuses with exit code
// 8, leaving the memory chain and every vector as they were.  At exactly
// the need they run as usual.
//
// HOLE shapes the chain so that the next program gets a block of a chosen
// size (tests/fixtures/hole/hole.cpp); MCBWALK, loaded there first, shows
// that it did.  The needs come from the build's map files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

// Paragraphs a program's block must hold, as the link computed them.
int MemoryNeed(const std::string& program) {
    std::ifstream map(DosProgramPath(program + ".map"));
    for (std::string line; std::getline(map, line);) {
        std::istringstream in(line);
        std::string value, name;
        if (in >> value >> name && name == "__memory_need") return std::stoi(value, nullptr, 16);
    }
    return -1;
}

// DOSBox loads a .COM into a block below 64 KiB only if the block holds
// the file and 32 paragraphs more (its own rule, counted from the file's
// size plus one paragraph).
int SmallestBlockDosBoxAccepts(const std::string& program) {
    std::ifstream com(DosProgramPath(program + ".com"), std::ios::binary | std::ios::ate);
    return static_cast<int>((static_cast<long>(com.tellg()) + 0x10) >> 4) + 0x20;
}

std::string Hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

enum class BlockSize { Smallest, Middle, OneBelowNeed, Need };

struct ProgramCase {
    const char* Name;  // the .COM's name, lower case
    std::vector<const char*> Programs;
    std::vector<const char*> SetUp;  // run before HOLE
    const char* Command;
    int NormalExitCode;
    bool StaysResident;
};

struct LowMemoryCase {
    ProgramCase Program;
    BlockSize Size;
};

const ProgramCase kTavrix{"tavrix", {"digifix.com"}, {"DIGIFIX"}, "TAVRIX", 0, true};
const ProgramCase kXirvat{"xirvat", {"fossfix.com"}, {"FOSSFIX"}, "XIRVAT", 0, true};
// The caller quits at once.
const ProgramCase kChirrup{"chirrup", {"fossfix.com", "fixctl.com"}, {"FOSSFIX", "FIXCTL FEED 0 q"}, "CHIRRUP 1", 0,
                           false};
const ProgramCase kPortmode{"portmode", {"digifix.com", "tavrix.com"}, {"DIGIFIX", "TAVRIX"}, "PORTMODE 0 SHOW", 0,
                            false};

const char* SizeName(BlockSize size) {
    switch (size) {
        case BlockSize::Smallest: return "Smallest";
        case BlockSize::Middle: return "Middle";
        case BlockSize::OneBelowNeed: return "OneBelowNeed";
        case BlockSize::Need: return "Need";
    }
    return "";
}

std::string CaseName(const LowMemoryCase& c) { return std::string(c.Program.Name) + "_" + SizeName(c.Size); }
void PrintTo(const LowMemoryCase& c, std::ostream* os) { *os << CaseName(c); }

std::vector<LowMemoryCase> AllCases() {
    std::vector<LowMemoryCase> cases;
    for (const ProgramCase& program : {kTavrix, kXirvat, kChirrup, kPortmode}) {
        for (BlockSize size : {BlockSize::Smallest, BlockSize::Middle, BlockSize::OneBelowNeed, BlockSize::Need}) {
            cases.push_back({program, size});
        }
    }
    return cases;
}

int BlockOf(const LowMemoryCase& c) {
    int need = MemoryNeed(c.Program.Name);
    int smallest = SmallestBlockDosBoxAccepts(c.Program.Name);
    switch (c.Size) {
        case BlockSize::Smallest: return smallest;
        case BlockSize::Middle: return (smallest + need) / 2;
        case BlockSize::OneBelowNeed: return need - 1;
        case BlockSize::Need: return need;
    }
    return 0;
}

bool WalksClean(const DosCommandResult& walk) {
    return walk.Finished && walk.ErrorLevel == 0 && walk.Output.find("broken chain") == std::string::npos;
}

// MCBWALK runs in the hole itself: its own block ("SSSS size NNNN owner
// SSSS+1") has the hole's size.
bool HasOwnBlockOf(const std::string& walk, int paragraphs) {
    std::istringstream in(walk);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string mcb, sizeWord, size, ownerWord, owner;
        if (!(words >> mcb >> sizeWord >> size >> ownerWord >> owner)) continue;
        if (size == Hex4(paragraphs) && std::stoi(owner, nullptr, 16) == std::stoi(mcb, nullptr, 16) + 1) return true;
    }
    return false;
}

class LowMemory : public testing::TestWithParam<LowMemoryCase> {};

TEST_P(LowMemory, BelowTheNeedTheProgramRefusesAndChangesNothing) {
    const LowMemoryCase& c = GetParam();
    int need = MemoryNeed(c.Program.Name);
    int smallest = SmallestBlockDosBoxAccepts(c.Program.Name);
    ASSERT_GT(need, 0) << "no __memory_need in " << c.Program.Name << ".map";
    ASSERT_LT(smallest, need) << c.Program.Name << " cannot be given too little memory";
    int block = BlockOf(c);

    DosBoxRun run("LowMemory." + CaseName(c));
    for (const char* program : c.Program.Programs) run.AddProgram(program);
    for (const char* program : {"hole.com", "mcbwalk.com", "vectors.com", "peek.com"}) run.AddProgram(program);
    run.AddProgram(std::string(c.Program.Name) + ".com");
    for (const char* line : c.Program.SetUp) run.Command(line, false);
    run.Command("HOLE " + std::to_string(block));
    run.Command("MCBWALK");
    run.Command("VECTORS");
    run.Command(c.Program.Command);
    run.Command("MCBWALK");
    run.Command("VECTORS");
    run.Command("PEEK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);
    const DosCommandResult &hole = result.Commands[0], &walkBefore = result.Commands[1],
                           &vectorsBefore = result.Commands[2], &program = result.Commands[3],
                           &walkAfter = result.Commands[4], &vectorsAfter = result.Commands[5];
    ASSERT_EQ(hole.ErrorLevel, 0) << hole.Output;
    ASSERT_TRUE(WalksClean(walkBefore)) << walkBefore.Output;
    ASSERT_TRUE(HasOwnBlockOf(walkBefore.Output, block)) << "no block of " << Hex4(block) << "h:\n" << walkBefore.Output;
    ASSERT_TRUE(program.Finished) << program.Screen;
    EXPECT_TRUE(WalksClean(walkAfter)) << walkAfter.Output;

    std::string upper = c.Program.Command;
    upper = upper.substr(0, upper.find(' '));
    if (block < need) {
        EXPECT_EQ(program.ErrorLevel, 8) << program.Output << program.Screen;
        EXPECT_EQ(program.Output, "");
        EXPECT_EQ(program.Screen, upper + ": Not enough memory");
        EXPECT_EQ(walkAfter.Output, walkBefore.Output);
        EXPECT_EQ(vectorsAfter.Output, vectorsBefore.Output);
        // Beyond the block, where DOSBox puts a .COM's stack in any block
        // below 64 KiB, the refusal pushed nothing: HOLE's marks below
        // FFFAh are intact.  (DOSBox itself writes FFFAh to FFFFh at every
        // load: the zero word at SP = FFFEh, and below it the return
        // address of the far jump into the program.)
        std::string marks;
        for (int i = 0; i < 10; ++i) marks += "A5 ";
        EXPECT_EQ(result.Commands[6].Output.substr(0, marks.size()), marks) << result.Commands[6].Output;
    } else {
        EXPECT_EQ(program.ErrorLevel, c.Program.NormalExitCode) << program.Output << program.Screen;
        EXPECT_EQ(program.Screen.find("Not enough memory"), std::string::npos) << program.Screen;
        if (!c.Program.StaysResident) {
            EXPECT_EQ(walkAfter.Output, walkBefore.Output);
            EXPECT_EQ(vectorsAfter.Output, vectorsBefore.Output);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, LowMemory, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<LowMemoryCase>& info) { return CaseName(info.param); });

}  // namespace
