// Characters XIRVAT holds reach the line within two timer ticks of the last
// write on their port, whatever the program does next: it stops calling,
// ends at once, goes on calling, or puts the port back into the FOSSIL
// interface.  The fixture below counts every call that comes in while
// another is inside it: none may, since a real FOSSIL driver must never be
// entered twice.
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

std::string Text(char first, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(first + i % 26);
    return text;
}

// "DIGISEND: the line took N characters" -> N; -1 when missing.
int LineTook(const std::string& output) {
    const std::string label = "the line took ";
    size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + label.size()));
}

// "on the line N ticks after the last write" -> N; -1 when missing.
int TicksToTheLine(const std::string& output) {
    const std::string label = "on the line ";
    size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + label.size()));
}

TEST(XirvatTimeLimit, HeldCharactersLeaveWithoutPollsOverFossFix) {
    DosBoxRun run("XirvatTimeLimit.FossFix");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "digisend.com", "fixctl.com",
                                "int14.com"}) {
        run.AddProgram(program);
    }
    const char* names[] = {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT", "G.TXT"};
    for (int i = 0; i < 7; ++i) run.AddFile(names[i], Text(static_cast<char>('A' + i), 100));
    run.AddFile("EMPTY.TXT", "");
    run.SetTimeoutSeconds(120);
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("DIGISEND 0 A.TXT 0 IDLE 0");      // 0: no polls after the writes: all held
    run.Command("DIGISEND 0 EMPTY.TXT 0 IDLE 2");  // 1: the program before ended at once
    run.Command("DIGISEND 0 B.TXT 0 IDLE 2");      // 2: stops calling for two ticks
    run.Command("DIGISEND 0 C.TXT 0 WATCH");       // 3: goes on calling the driver below
    run.Command("DIGISEND 0 D.TXT 0 SWITCH");      // 4: back to the FOSSIL interface at once
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("FIXCTL OPTION 0 1 16", false);    // a block write takes 16 at most
    run.Command("DIGISEND 0 E.TXT 0 IDLE 12");     // 5: the rest goes again at each tick
    run.Command("FIXCTL OPTION 0 1 65535", false);
    // A receive waiting inside the FOSSIL driver for a key that comes
    // eight ticks later, passed through (port 1 in the FOSSIL interface),
    // then as a DigiBoard-style request: the ticks meanwhile must not
    // enter the driver, and the held characters go once it has returned.
    run.Command("FIXCTL OPTION 1 3 8", false);
    run.Command("FIXCTL FEED 1 x", false);
    run.Command("DIGISEND 0 F.TXT 0", false);
    run.Command("INT14 AX=0200 DX=0001");          // 6
    run.Command("DIGISEND 0 EMPTY.TXT 0 IDLE 2");  // 7
    run.Command("PORTMODE 1 DIGI", false);
    run.Command("FIXCTL FEED 1 y", false);
    run.Command("DIGISEND 0 G.TXT 0", false);
    run.Command("INT14 AX=0200 DX=0001");          // 8
    run.Command("DIGISEND 0 EMPTY.TXT 0 IDLE 2");  // 9
    run.Command("FIXCTL REENTRY");                 // 10
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 11u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    auto took = [&](size_t i) { return LineTook(result.Commands[i].Output); };
    EXPECT_EQ(took(0), 0) << "held: the flush rule alone would keep them for ever";
    EXPECT_EQ(took(1), 100);
    EXPECT_EQ(took(2), 200);
    EXPECT_EQ(took(3), 300);
    int ticks = TicksToTheLine(result.Commands[3].Output);
    EXPECT_GE(ticks, 1) << result.Commands[3].Output;
    EXPECT_LE(ticks, 2) << result.Commands[3].Output;
    EXPECT_EQ(took(4), 400) << "sent by the control call itself";
    EXPECT_EQ(took(5), 500);
    EXPECT_NE(result.Commands[6].Output.find("AX=0078"), std::string::npos) << result.Commands[6].Output;
    EXPECT_EQ(took(7), 600);
    EXPECT_NE(result.Commands[8].Output.find("AX=0079"), std::string::npos) << result.Commands[8].Output;
    EXPECT_EQ(took(9), 700);
    EXPECT_EQ(result.Commands[10].Output, "reentries 0\r\n");
}

// A flood: six thousand characters over twenty-odd ticks, received data
// arriving meanwhile, so that ticks meet requests, calls passed through
// and flushes of every kind.
TEST(XirvatTimeLimit, AFloodLosesNothingAndNeverEntersTheDriverTwice) {
    DosBoxRun run("XirvatTimeLimit.Flood");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "digisend.com", "fixctl.com"}) {
        run.AddProgram(program);
    }
    std::string flood = Text('!', 6000);
    run.AddFile("FLOOD.TXT", flood);
    run.AddFile("INPUT.TXT", Text('a', 1000));
    run.SetTimeoutSeconds(120);
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("FIXCTL OPTION 0 3 1", false);
    run.Command("FIXCTL FEEDFILE 0 INPUT.TXT", false);
    run.Command("DIGISEND 0 FLOOD.TXT 0 WATCH");  // 0
    run.Command("FIXCTL TX 0");                   // 1
    run.Command("FIXCTL REENTRY");                // 2
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 3u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    int ticks = TicksToTheLine(result.Commands[0].Output);
    EXPECT_GE(ticks, 0) << result.Commands[0].Output;
    EXPECT_LE(ticks, 2) << result.Commands[0].Output;
    EXPECT_TRUE(result.Commands[1].Output == flood) << FirstDifference(result.Commands[1].Output, flood);
    EXPECT_EQ(result.Commands[2].Output, "reentries 0\r\n");
}

// On a real line: FOSSFIX drives COM1, a TCP peer at the far end.  The
// text leaves with no polls after it, and the last line of a program that
// ends at once reaches the peer without any program calling.
TEST(XirvatTimeLimit, TheLastLineReachesTheFarEndOverComOne) {
    DosBoxRun run("XirvatTimeLimit.ComOne");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "int14.com", "fixctl.com", "waitcall.com",
                                "digisend.com"}) {
        run.AddProgram(program);
    }
    std::string text;
    for (int line = 0; text.size() < 4000; ++line) {
        text += "Line " + std::to_string(line) + ": held by XIRVAT, no status polls after it.\r\n";
    }
    text += "EOF\r\n";
    const std::string goodbye = "Goodbye\r\n";
    run.AddFile("TEXT.TXT", text);
    run.AddFile("BYE.TXT", goodbye);
    run.AddFile("EMPTY.TXT", "");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    tcp_caller::CallerScript peer;
    peer.Knock("\r", "Line 0:", 1, 40).WaitFor("EOF\r\n", 60).WaitFor(goodbye, 30).Pause(0.5).Type("!");
    run.SetCaller(peer);
    run.SetTimeoutSeconds(120);
    run.Command("FOSSFIX COM=1", false);
    run.Command("XIRVAT", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("WAITCALL 0 40");                  // 0
    run.Command("DIGISEND 0 TEXT.TXT 0 WATCH");    // 1
    run.Command("INT14 AX=1000 DX=0000", false);   // the knocks: no data waiting from here on
    run.Command("DIGISEND 0 BYE.TXT 0");           // 2: ends at once
    run.Command("DIGISEND 0 EMPTY.TXT 0 IDLE 3");  // 3
    run.Command("INT14 AX=0200 DX=0000");          // 4: the peer's word that it has the last line
    run.Command("FIXCTL REENTRY");                 // 5
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 6u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    int ticks = TicksToTheLine(result.Commands[1].Output);
    EXPECT_GE(ticks, 0) << result.Commands[1].Output;
    EXPECT_LE(ticks, 2) << result.Commands[1].Output;
    EXPECT_EQ(LineTook(result.Commands[3].Output), static_cast<int>(text.size() + goodbye.size()));
    EXPECT_NE(result.Commands[4].Output.find("AX=0021"), std::string::npos) << result.Commands[4].Output;
    EXPECT_EQ(result.Commands[5].Output, "reentries 0\r\n");

    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    size_t at = far.Received.find("Line 0:");
    ASSERT_NE(at, std::string::npos) << VisibleBytes(far.Received.substr(0, 200));
    std::string got = far.Received.substr(at);
    EXPECT_TRUE(got == text + goodbye) << FirstDifference(got, text + goodbye);
}

}  // namespace
