// A driver started while a copy of itself holds INT 14h refuses after its
// banner, with exit code 3, and leaves the vectors and the memory chain as
// they were.  Each driver over the other installs as before.
#include <gtest/gtest.h>

#include <string>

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

// XIRVAT over TAVRIX (the supported stack), then TAVRIX over that XIRVAT
// and XIRVAT over that TAVRIX: the other driver's name is no copy, and
// each installs.  The second TAVRIX probes from channel 1, which XIRVAT
// passes through to the first one; port 0 is in FOSSIL mode there for
// XIRVAT's information call.
TEST(SecondCopy, EachDriverOverTheOtherInstalls) {
    DosBoxRun run("SecondCopy.Stack");
    for (const char* program : {"digifix.com", "tavrix.com", "xirvat.com", "portmode.com", "mcbwalk.com"}) {
        run.AddProgram(program);
    }
    run.Command("DIGIFIX > NUL", false);
    run.Command("TAVRIX > NUL", false);
    run.Command("PORTMODE 0 FOSSIL > NUL", false);
    run.Command("XIRVAT");
    run.Command("TAVRIX 1");
    run.Command("XIRVAT");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const DosCommandResult& driver = result.Commands[i];
        EXPECT_EQ(driver.ErrorLevel, 0) << driver.Line << "\n" << driver.Output;
        EXPECT_NE(driver.Output.find("Tavrix Installed OK\r\n"), std::string::npos) << driver.Line << "\n" << driver.Output;
        EXPECT_EQ(driver.Output.find("already installed"), std::string::npos) << driver.Line;
    }
    EXPECT_EQ(result.Commands[3].ErrorLevel, 0) << result.Commands[3].Output;
}

}  // namespace
