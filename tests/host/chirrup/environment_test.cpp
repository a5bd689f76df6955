#include "chirrup/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

namespace {

class GetEnvValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimRuntimeReset();
        // Room for the largest block, clear of the PSP.
        SimRuntime().EnvironmentSegment = 0x2000;
    }

    // The block as DOS lays it out: the entries, each ended by a zero, one
    // more zero, the count word and the program path.
    void SetEnvironment(const std::vector<std::string>& entries, const std::string& path = "C:\\CHIRRUP.COM") {
        std::string joined;
        for (const std::string& entry : entries) {
            if (!joined.empty()) joined.push_back('\0');
            joined += entry;
        }
        SimRuntime().Environment = joined;
        SimRuntime().ProgramPath = path;
        SimRuntimeLayEnvironment();
    }

    static std::string Lookup(const std::string& name) {
        Text text;
        for (char c : name) text.Append(c);
        Text value;
        for (char c : std::string("stale")) value.Append(c);
        GetEnvValue(text, value);
        return std::string(value.Chars, value.Length);
    }

    uint8_t* Block() { return SimAt(FarPtr{0, SimRuntime().EnvironmentSegment}); }
};

TEST_F(GetEnvValueTest, FindsTheExactNameWhateverCaseItIsAskedIn) {
    SetEnvironment({"WCPORTIDX=9", "WCPORT=8", "PATH=C:\\DOS", "WCPORTID=2", "WCPORTID=3", "EQ=a=b"});
    EXPECT_EQ(Lookup("WCPORTID"), "2");   // not the longer name, and the first of two entries
    EXPECT_EQ(Lookup("wcportid"), "2");
    EXPECT_EQ(Lookup("WcPortId"), "2");
    EXPECT_EQ(Lookup("WCPORTID="), "2");  // no second "="
    EXPECT_EQ(Lookup("WCPORTID=="), "");
    EXPECT_EQ(Lookup("WCPORT"), "8");
    EXPECT_EQ(Lookup("path"), "C:\\DOS");
    EXPECT_EQ(Lookup("EQ"), "a=b");
    EXPECT_EQ(Lookup("WCPORTI"), "");
    EXPECT_EQ(Lookup("MISSING"), "");
    EXPECT_EQ(Lookup(""), "");
}

TEST_F(GetEnvValueTest, EntriesAreComparedAsStored) {
    SetEnvironment({"WcPortId=2", "lower=1"});
    EXPECT_EQ(Lookup("WCPORTID"), "");
    EXPECT_EQ(Lookup("WcPortId"), "");
    EXPECT_EQ(Lookup("lower"), "");
}

TEST_F(GetEnvValueTest, NamesAreUpperCasedInCodePage437) {
    SetEnvironment({"\x8E" "BC=1"});
    EXPECT_EQ(Lookup("\x84" "bc"), "1");
}

TEST_F(GetEnvValueTest, ProgramPathBehindTheBlock) {
    SetEnvironment({"A=1", "B=2"}, "C:\\TOOLS\\CHIRRUP.COM");
    EXPECT_EQ(Lookup("=="), "C:\\TOOLS\\CHIRRUP.COM");
    EXPECT_EQ(Lookup("B"), "2");  // the last entry is still looked at
}

TEST_F(GetEnvValueTest, AnEmptyBlockEndsAtItsFirstByte) {
    // The zero is followed by the count word and the path: a scan that
    // went on would take them for entries.
    SetEnvironment({}, "PATH=C:\\X");
    ASSERT_EQ(Block()[0], 0);
    EXPECT_EQ(Lookup("PATH"), "");
    EXPECT_EQ(Lookup("=="), "");
    EXPECT_EQ(Lookup("X"), "");
}

TEST_F(GetEnvValueTest, LongEntriesAreCutAndTheNextOnesStillFound) {
    SetEnvironment({"LONG=" + std::string(300, 'v'), "NEXT=ok"}, std::string(300, 'p'));
    EXPECT_EQ(Lookup("LONG"), std::string(250, 'v'));  // 255 characters of entry, less the name
    EXPECT_EQ(Lookup("NEXT"), "ok");
    EXPECT_EQ(Lookup("=="), std::string(255, 'p'));
}

TEST_F(GetEnvValueTest, ABlockWithoutItsEndIsNotReadBeyond32KiB) {
    // No zero in the first 32 KiB; an entry that would match lies after.
    std::memset(Block(), 'A', 0x8000);
    const char beyond[] = "\0WCPORTID=7\0\0";
    std::memcpy(Block() + 0x8000, beyond, sizeof beyond);
    EXPECT_EQ(Lookup("WCPORTID"), "");
    EXPECT_EQ(Lookup("=="), "");
}

TEST_F(GetEnvValueTest, AnEntryEndingRightAtTheLimitIsStillSeen) {
    // The largest block DOS makes: 32 KiB with its closing zeros inside.
    std::string filler = "F=" + std::string(0x8000 - 15, 'f');
    SetEnvironment({filler, "WCPORTID=5"});
    ASSERT_EQ(Block()[0x7FFE], 0);
    ASSERT_EQ(Block()[0x7FFF], 0);
    ASSERT_EQ(Block()[0x7FFD], '5');
    EXPECT_EQ(Lookup("WCPORTID"), "5");
}

}  // namespace
