// The resident manager installed by RESTEST the way a driver installs it,
// checked by real interrupts in DOSBox.
#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"

namespace {

const char kSlotsDos5[] =
    "slot 01 vector 05 previous=original current=handler\r\n"
    "slot 02 vector 08 previous=original current=handler\r\n"
    "slot 03 vector 09 previous=original current=handler\r\n"
    "slot 05 vector 13 previous=original current=handler\r\n"
    "slot 07 vector 16 previous=original current=handler\r\n"
    "slot 09 vector 25 previous=original current=handler\r\n"
    "slot 10 vector 26 previous=original current=handler\r\n"
    "slot 11 vector 28 previous=original current=handler\r\n"
    "slot 16 vector 14 previous=original current=handler\r\n"
    "version 0500 critical=indos-0001 same-segment usable=01 dos3=01 busy=0000 indos=00\r\n";

// From DOS 10 on, video, serial and printer are wrapped too, and the
// driver's INT 14h entry chains to the manager's wrapper.
const char kSlotsDos10[] =
    "slot 01 vector 05 previous=original current=handler\r\n"
    "slot 02 vector 08 previous=original current=handler\r\n"
    "slot 03 vector 09 previous=original current=handler\r\n"
    "slot 04 vector 10 previous=original current=handler\r\n"
    "slot 05 vector 13 previous=original current=handler\r\n"
    "slot 06 vector 14 previous=original current=slot 16\r\n"
    "slot 07 vector 16 previous=original current=handler\r\n"
    "slot 08 vector 17 previous=original current=handler\r\n"
    "slot 09 vector 25 previous=original current=handler\r\n"
    "slot 10 vector 26 previous=original current=handler\r\n"
    "slot 11 vector 28 previous=original current=handler\r\n"
    "slot 16 vector 14 previous=slot 06 current=handler\r\n"
    "version 0A00 critical=indos-0000 same-segment usable=00 dos3=01 busy=0000 indos=00\r\n";

// Every way RESTEST ends without staying resident, each followed by a dump
// of all 256 vectors that must match the dump taken before.
void ExpectVectorsRestoredAfterEveryEnd(int major, const char* slots) {
    DosBoxRun run("ResidentManager.VectorsRestoredDos" + std::to_string(major));
    run.AddProgram("restest.com");
    run.SetDosVersion(major, 0);
    const struct {
        const char* command;
        int errorLevel;
    } ends[] = {{"RESTEST SLOTS", 0}, {"RESTEST SLOTS HALT", 1}, {"RESTEST SLOTS RTE", 203}, {"RESTEST TAKEN", 1},
                {"RESTEST GO SMALL", 0}, {"RESTEST KEYS MGR", 0}, {"RESTEST NEST13", 0}, {"RESTEST INT25 MGR", 0}};
    run.Command("RESTEST VECTORS");
    for (const auto& end : ends) {
        run.Command(end.command);
        run.Command("RESTEST VECTORS");
    }
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 1 + 2 * std::size(ends));
    const std::string& before = result.Commands[0].Output;
    ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 256);
    for (size_t i = 0; i < std::size(ends); ++i) {
        const DosCommandResult& end = result.Commands[1 + 2 * i];
        EXPECT_EQ(end.ErrorLevel, ends[i].errorLevel) << end.Line;
        EXPECT_EQ(result.Commands[2 + 2 * i].Output, before) << "after " << end.Line;
    }
    EXPECT_EQ(result.Commands[1].Output, slots);
    EXPECT_EQ(result.Commands[5].Screen, "Runtime error 203");
    EXPECT_EQ(result.Commands[7].Output, "Unable to install TSR manager\r\n");
}

TEST(ResidentManager, HooksPerDosVersionAndEveryEndPutsTheVectorsBackDos5) {
    ExpectVectorsRestoredAfterEveryEnd(5, kSlotsDos5);
}

TEST(ResidentManager, HooksPerDosVersionAndEveryEndPutsTheVectorsBackDos10) {
    ExpectVectorsRestoredAfterEveryEnd(10, kSlotsDos10);
}

// Keys read through the manager come back as the BIOS gives them: the
// same AX and flags as without it.  A wait reaches the BIOS as checks
// until the key arrives (the probe below the manager puts it in the
// buffer at the third check), then one read; AH = 10h is a wait only with
// an enhanced keyboard.
TEST(ResidentManager, KeyboardWaitsBecomeChecksFollowedByOneRead) {
    DosBoxRun run("ResidentManager.KeyboardWait");
    run.AddProgram("restest.com");
    run.Command("RESTEST KEYS");
    run.Command("RESTEST KEYS MGR");
    run.Command("RESTEST KEYS MGR PLAIN");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].Output,
              "read 00 AX=1E61 flags=0287\r\n"
              "read 10 AX=48E0 flags=0287\r\n"
              "read 00 AX=4800 flags=0287\r\n"
              "read 10 AX=1E61 flags=0287\r\n");
    EXPECT_EQ(result.Commands[1].Output,
              "enhanced=01\r\n"
              "read 00 AX=1E61 flags=0287 checks 03/00 reads 01/00\r\n"
              "read 10 AX=48E0 flags=0287 checks 00/03 reads 00/01\r\n"
              "read 00 AX=4800 flags=0287 checks 03/00 reads 01/00\r\n"
              "read 10 AX=1E61 flags=0287 checks 00/03 reads 00/01\r\n"
              "busy=0000\r\n");
    EXPECT_EQ(result.Commands[2].Output,
              "enhanced=00\r\n"
              "read 00 AX=1E61 flags=0287 checks 03/00 reads 01/00\r\n"
              "read 10 AX=48E0 flags=0287 checks 00/00 reads 00/01\r\n"
              "read 00 AX=4800 flags=0287 checks 03/00 reads 01/00\r\n"
              "read 10 AX=1E61 flags=0287 checks 00/00 reads 00/01\r\n"
              "busy=0000\r\n");
}

TEST(ResidentManager, AbsoluteDiskReadLeavesTheFlagsWordForTheCaller) {
    DosBoxRun run("ResidentManager.AbsoluteRead");
    run.AddProgram("restest.com");
    run.Command("RESTEST INT25");
    run.Command("RESTEST INT25 MGR");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].Output, "stack words left 0001 AX=0000\r\n");
    EXPECT_EQ(result.Commands[1].Output, result.Commands[0].Output);
}

// From DOS 10 on the video, serial and printer calls pass through the
// manager's wrappers, the serial one behind the driver-like INT 14h entry.
TEST(ResidentManager, VideoSerialAndPrinterWrappersAnswerAsTheBiosDoesDos10) {
    DosBoxRun run("ResidentManager.ServicesDos10");
    run.AddProgram("restest.com");
    run.SetDosVersion(10, 0);
    run.Command("RESTEST SERVICES");
    run.Command("RESTEST SERVICES MGR");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_NE(result.Commands[0].Output.find("INT 17"), std::string::npos) << result.Commands[0].Output;
    EXPECT_EQ(result.Commands[1].Output, result.Commands[0].Output);
}

// The disk probe under the manager calls INT 13h again from inside the
// first call: the nested call passes straight through, bit 4 stays set
// until the outer call ends, and the caller gets every register and flag
// the probe left.  Both calls reach the probe with the caller's registers,
// the outer one with the caller's flags in the INT's flags word.
TEST(ResidentManager, NestedDiskCallPassesStraightThrough) {
    DosBoxRun run("ResidentManager.NestedDisk");
    run.AddProgram("restest.com");
    run.Command("RESTEST NEST13");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].Output,
              "busy outer 0010 inner 0010 outer after 0010 after 0000 nested AX=D00D\r\n"
              "C0DE B0B0 C0C0 D0D0 5151 D1D1 B9B9 4444 5555 flags 0AC5\r\n"
              "outer saw 1B1B 1C1C 1D1D 1E1E 1F1F 1A1A 2D2D 2E2E flags 0AD5\r\n"
              "inner saw 1B1B 1C1C 1D1D 1E1E 1F1F 1A1A 2D2D 2E2E\r\n");
}

}  // namespace
