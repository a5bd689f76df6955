// The control calls of the fixture frame, through FIXCTL, round trip by
// round trip: fed input reaches the port in order, what a port sends is
// kept in full, the carrier drops when told, the log holds every call's
// registers both ways, and an armed nested call is made from inside the
// fixture before the call that triggers it is served.  DIGIFIX carries
// the frame here; FOSSFIX shares it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"

namespace {

// A FIXCTL LOG line without the registers that name INT14's own memory
// (BP SI DI DS ES): "in AX BX CX DX Flags out AX BX CX DX Flags".
std::string LogCore(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() != 22) return "(malformed: " + line + ")";
    return w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[10] + " " + w[11] + " " + w[12] + " " +
           w[13] + " " + w[14] + " " + w[15] + " " + w[21];
}

// The text sent by call k of the long transmission: its number, then
// letters, 80 bytes in all.
std::string Piece(int k) {
    char number[16];
    snprintf(number, sizeof number, "%04d", k);
    std::string text = number;
    for (int i = 0; text.size() < 80; ++i) text += static_cast<char>('A' + (k + i) % 26);
    return text;
}

}  // namespace

TEST(FixtureControl, NoFixtureAnswers) {
    DosBoxRun run("FixtureControl.NoFixture");
    run.AddProgram("fixctl.com");
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 2);
    EXPECT_EQ(result.Commands[0].Output, "FIXCTL: no fixture answers on INT 14h\r\n");
}

TEST(FixtureControl, FedInputArrivesInOrderBeyondTheReceiveBuffer) {
    // 600 bytes, more than the 256 a channel's receive buffer holds: the
    // rest waits and arrives as reads make room.
    std::string file;
    for (int i = 0; i < 600; ++i) file += static_cast<char>(i % 251);
    DosBoxRun run("FixtureControl.Feed");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.AddFile("INPUT.BIN", file);
    run.Command("DIGIFIX", false);
    run.Command("FIXCTL FEED 1 a^Mb\\41^^ z");                             // 0
    run.Command("INT14 AX=0F00 DX=0001 CX=0100 BX=BUF SHOWBUF=8");          // 1
    run.Command("FIXCTL FEEDFILE 1 INPUT.BIN");                             // 2
    run.Command("INT14 AX=0A00 DX=0001");                                   // 3
    run.Command("INT14 AX=0F00 DX=0001 CX=0100 BX=BUF SHOWBUF=2");          // 4
    run.Command("INT14 AX=0F00 DX=0001 CX=0100 BX=BUF");                    // 5
    run.Command("INT14 AX=0F00 DX=0001 CX=0100 BX=BUF SHOWBUF=3");          // 6
    run.Command("INT14 AX=0A00 DX=0001");                                   // 7
    run.Command("INT14 AX=0A00 DX=0002");                                   // 8
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 9u);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    // ^M is CR, \41 a byte in hex, ^^ a caret; parameters joined by a blank.
    EXPECT_EQ(Register(result.Commands[1].Output, "AX"), "0007");
    EXPECT_EQ(Line(result.Commands[1].Output, "BUF"), "BUF 61 0D 62 41 5E 20 7A 00");
    EXPECT_EQ(result.Commands[2].ErrorLevel, 0) << result.Commands[2].Output;
    EXPECT_EQ(Register(result.Commands[3].Output, "AX"), "0100");
    EXPECT_EQ(Register(result.Commands[4].Output, "AX"), "0100");
    EXPECT_EQ(Line(result.Commands[4].Output, "BUF"), "BUF 00 01");
    EXPECT_EQ(Register(result.Commands[5].Output, "AX"), "0100");
    // Bytes 512 to 599: 512 % 251 = 10.
    EXPECT_EQ(Register(result.Commands[6].Output, "AX"), "0058");
    EXPECT_EQ(Line(result.Commands[6].Output, "BUF"), "BUF 0A 0B 0C");
    EXPECT_EQ(Register(result.Commands[7].Output, "AX"), "0000");
    EXPECT_EQ(Register(result.Commands[8].Output, "AX"), "0000") << "input fed to port 1 reached port 2";
}

TEST(FixtureControl, SentBytesAreKeptInFull) {
    // 210 block writes of 80 bytes: 16800 bytes, past 16 KiB, with pieces
    // that straddle the store's chunks.
    DosBoxRun run("FixtureControl.Transmitted");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("DIGIFIX", false);
    std::string expected;
    for (int k = 0; k < 210; ++k) {
        run.Command("INT14 AX=0E00 CX=0050 DX=0004 BX=BUF BUF=" + Piece(k) + " > NUL", false);
        expected += Piece(k);
    }
    run.Command("INT14 AX=0141 DX=0005 > NUL", false);
    run.Command("FIXCTL TX 4");
    run.Command("FIXCTL TX 5");
    run.Command("FIXCTL CLEAR");
    run.Command("FIXCTL TX 4");
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);
    ASSERT_EQ(result.Commands[0].Output.size(), expected.size());
    EXPECT_TRUE(result.Commands[0].Output == expected) << "the kept bytes differ from what was sent";
    EXPECT_EQ(result.Commands[1].Output, "A");
    EXPECT_EQ(result.Commands[3].Output, "");
    EXPECT_EQ(result.Commands[4].Output, "");
}

TEST(FixtureControl, CarrierDropsAfterTheCharactersRead) {
    DosBoxRun run("FixtureControl.Carrier");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("DIGIFIX", false);
    run.Command("FIXCTL FEED 1 abcdef > NUL", false);
    run.Command("FIXCTL CARRIER 1 3 > NUL", false);
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"AX=0200 DX=0001", "6161"},  // a
        {"AX=0200 DX=0001", "6162"},  // b: one more may be read
        {"AX=0300 DX=0001", "61B0"},
        {"AX=0F00 DX=0001 CX=0002 BX=BUF", "0002"},  // c and d: past the last one
        {"AX=0300 DX=0001", "6130"},                 // carrier (80h) gone
        {"AX=0200 DX=0001", "6165"},                 // reading goes on without it
        {"AX=0300 DX=0001", "6130"},
    };
    for (auto& [call, ax] : steps) run.Command("INT14 " + call);
    run.Command("FIXCTL CARRIER 1 65535 > NUL", false);
    run.Command("INT14 AX=0300 DX=0001");
    run.Command("INT14 AX=0200 DX=0001");
    run.Command("INT14 AX=0300 DX=0001");
    run.Command("FIXCTL CARRIER 1 0 > NUL", false);
    run.Command("INT14 AX=0300 DX=0001");
    run.Command("INT14 AX=0300 DX=0002");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), steps.size() + 5);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Register(result.Commands[i].Output, "AX"), steps[i].second) << steps[i].first;
    }
    // 65535: present again and never dropping; 0: gone at once, for that port only.
    EXPECT_EQ(Register(result.Commands[steps.size()].Output, "AX"), "61B0");
    EXPECT_EQ(Register(result.Commands[steps.size() + 1].Output, "AX"), "6066");
    EXPECT_EQ(Register(result.Commands[steps.size() + 2].Output, "AX"), "60B0");
    EXPECT_EQ(Register(result.Commands[steps.size() + 3].Output, "AX"), "6030");
    EXPECT_EQ(Register(result.Commands[steps.size() + 4].Output, "AX"), "60B0");
}

TEST(FixtureControl, LogAndNestedCall) {
    DosBoxRun run("FixtureControl.LogNest");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("DIGIFIX", false);
    // What goes in and out is compared register by register, the nested
    // call's too: nothing spoilt.
    run.Command("FIXCTL OPTION 0 5 0 > NUL", false);
    run.Command("FIXCTL FEED 1 xy > NUL", false);
    run.Command("INT14 AX=0A00 DX=0001 > NUL", false);
    run.Command("FIXCTL CLEAR > NUL", false);
    run.Command("INT14 AX=0A00 BX=4321 CX=1234 DX=0001 FL=0001");  // 0
    // Armed on function 03h: a purge of port 1's input, made before the
    // status call is served, so the status finds nothing waiting.
    run.Command("FIXCTL NEST 3 $1000 $1111 $2222 1");                // 1
    run.Command("INT14 AX=0A00 DX=0001");                            // 2: not function 03h
    run.Command("INT14 AX=0300 DX=0001");                            // 3
    run.Command("FIXCTL NESTED");                                    // 4
    run.Command("FIXCTL FEED 1 z > NUL", false);
    run.Command("INT14 AX=0300 DX=0001");                            // 5: fired once only
    run.Command("FIXCTL LOG");                                       // 6
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);
    EXPECT_EQ(Register(result.Commands[0].Output, "AX"), "0002");
    EXPECT_EQ(Register(result.Commands[0].Output, "FL"), "0203") << "the caller's carry must come back";
    EXPECT_EQ(Register(result.Commands[2].Output, "AX"), "0002");
    EXPECT_EQ(Register(result.Commands[3].Output, "AX"), "60B0");
    EXPECT_EQ(Line(result.Commands[4].Output, "nested"),
              "nested 60B0 1111 2222 0001 0000 0000 0000 0000 0000 0202");
    EXPECT_EQ(Register(result.Commands[5].Output, "AX"), "61B0");

    std::vector<std::string> log = Lines(result.Commands[6].Output);
    ASSERT_EQ(log.size(), 5u) << result.Commands[6].Output;
    std::vector<std::string> core;
    for (const std::string& line : log) core.push_back(LogCore(line));
    // The flags of a call as the fixture got them: INT14's carry in; a
    // nested call arrives as by an INT made where it was made, inside a
    // request, with interrupts enabled.
    EXPECT_EQ(core[0], "in 0A00 4321 1234 0001 0203 out 0002 4321 1234 0001 0203");
    EXPECT_EQ(core[1], "in 0A00 0000 0000 0001 0202 out 0002 0000 0000 0001 0202");
    // The status call has the lower entry, the nested purge the next one,
    // since the purge is made while the status call is being served.
    EXPECT_EQ(core[2], "in 0300 0000 0000 0001 0202 out 60B0 0000 0000 0001 0202");
    EXPECT_EQ(core[3], "in 1000 1111 2222 0001 0202 out 60B0 1111 2222 0001 0202");
    EXPECT_EQ(core[4], "in 0300 0000 0000 0001 0202 out 61B0 0000 0000 0001 0202");
}

TEST(FixtureControl, ReentryCountsCallsThatComeInWhileAnotherIsInside) {
    DosBoxRun run("FixtureControl.Reentry");
    run.AddProgram("fossfix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("FOSSFIX", false);
    run.Command("FIXCTL REENTRY");                      // 0
    run.Command("FIXCTL NEST 3 $1000 0 0 1", false);
    run.Command("INT14 AX=0300 DX=0001 > NUL", false);
    run.Command("FIXCTL REENTRY");                      // 1: a nested call the fixture makes itself
    run.Command("FIXCTL OPTION 0 4 1", false);
    run.Command("FIXCTL NEST 3 $1000 0 0 1", false);
    run.Command("INT14 AX=0300 DX=0001 > NUL", false);
    run.Command("FIXCTL REENTRY");                      // 2: the same call, counted
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[0].Output, "reentries 0\r\n");
    EXPECT_EQ(result.Commands[1].Output, "reentries 0\r\n");
    EXPECT_EQ(result.Commands[2].Output, "reentries 1 AX=1000 inside AX=0300\r\n");
}
