// A driver started while a copy of itself holds INT 14h, or lies below
// the other driver there, refuses after its banner, with exit code 3, and
// leaves the vectors and the memory chain as they were.  Each driver over
// the other installs as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct CopyCase {
    const char* Name;
    const char* Fixture;  // the lower driver, a .COM of the build
    const char* Driver;   // upper case, as typed
    const char* Banner;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.Name; }

const CopyCase kCopyCases[] = {
    {"Tavrix", "DIGIFIX", "TAVRIX", "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\n"},
    {"Xirvat", "FOSSFIX", "XIRVAT", "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\n"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

class SecondCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(SecondCopy, IsRefusedAfterTheBannerAndChangesNothing) {
    const CopyCase& c = GetParam();
    DosBoxRun run(std::string("SecondCopy.") + c.Name);
    for (const std::string& program : {Lower(c.Fixture), Lower(c.Driver), std::string("vectors"), std::string("mcbwalk"),
                                      std::string("fixctl")}) {
        run.AddProgram(program + ".com");
    }
    run.Command(std::string(c.Fixture) + " > NUL", false);
    run.Command(c.Driver);
    run.Command("FIXCTL CLEAR");
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command(c.Driver);
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 8u);
    ASSERT_EQ(result.Commands[0].ErrorLevel, 0) << result.Commands[0].Output;

    const DosCommandResult& second = result.Commands[4];
    EXPECT_EQ(second.ErrorLevel, 3);
    EXPECT_EQ(second.Output, std::string(c.Banner) + c.Driver + " is already installed\r\n");
    EXPECT_EQ(result.Commands[5].Output, result.Commands[2].Output);
    EXPECT_EQ(result.Commands[6].Output, result.Commands[3].Output);
    EXPECT_EQ(result.Commands[6].ErrorLevel, 0);
    // The lower driver heard nothing of it: the first copy answered the
    // control call itself.
    EXPECT_EQ(result.Commands[7].Output, "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SecondCopy, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.Name); });

// Stacks of both drivers: a copy anywhere in the chain of this project's
// drivers is found, wherever the other driver lies above it; the other
// driver on top installs.  XIRVAT's information call needs TAVRIX's port 0
// in FOSSIL mode; a TAVRIX over XIRVAT probes from channel 1, which XIRVAT
// passes to the TAVRIX below.
struct StackCase {
    const char* Name;
    std::vector<std::string> Below;  // each installs with exit code 0
    std::string Last;
    int ExitCode;
    std::string Output;  // the end of what Last prints
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.Name; }

const std::string kTavrixRefused = "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\nTAVRIX is already installed\r\n";
const std::string kXirvatRefused = "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\nXIRVAT is already installed\r\n";
const std::vector<std::string> kXirvatOverTavrix = {"DIGIFIX", "TAVRIX", "PORTMODE 0 FOSSIL", "XIRVAT"};

const StackCase kStackCases[] = {
    {"XirvatOverTavrix", {"DIGIFIX", "TAVRIX", "PORTMODE 0 FOSSIL"}, "XIRVAT", 0, "Tavrix Installed OK\r\n0\r\n0\r\n"},
    {"TavrixBelowXirvat", kXirvatOverTavrix, "TAVRIX 1", 3, kTavrixRefused},
    {"XirvatBelowXirvat", kXirvatOverTavrix, "XIRVAT", 3, kXirvatRefused},
    // The DigiBoard probe reaches the FOSSIL driver, which knows no such
    // call: no copy, but no DigiBoard driver either.
    {"TavrixOverXirvat", {"FOSSFIX", "XIRVAT"}, "TAVRIX", 2,
     "\r\nUnexpected DigiBoard Result 0601 0000 0000 0018 - TAVRIX NOT INSTALLED.\r\n"},
};

class DriverStack : public testing::TestWithParam<StackCase> {};

TEST_P(DriverStack, ACopyAnywhereBelowIsRefused) {
    const StackCase& c = GetParam();
    DosBoxRun run(std::string("DriverStack.") + c.Name);
    for (const char* program : {"digifix.com", "fossfix.com", "tavrix.com", "xirvat.com", "portmode.com", "vectors.com"}) {
        run.AddProgram(program);
    }
    for (const std::string& line : c.Below) run.Command(line);
    run.Command("VECTORS");
    run.Command(c.Last);
    run.Command("VECTORS");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), c.Below.size() + 3);
    for (size_t i = 0; i < c.Below.size(); ++i) EXPECT_EQ(result.Commands[i].ErrorLevel, 0) << c.Below[i];
    const DosCommandResult& last = result.Commands[c.Below.size() + 1];
    EXPECT_EQ(last.ErrorLevel, c.ExitCode) << last.Output;
    ASSERT_GE(last.Output.size(), c.Output.size()) << last.Output;
    EXPECT_EQ(last.Output.substr(last.Output.size() - c.Output.size()), c.Output);
    // Refused: every vector as it was.
    if (c.ExitCode != 0) {
        EXPECT_EQ(result.Commands[c.Below.size() + 2].Output, result.Commands[c.Below.size()].Output);
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, DriverStack, testing::ValuesIn(kStackCases),
                         [](const testing::TestParamInfo<StackCase>& info) { return std::string(info.param.Name); });

}  // namespace
