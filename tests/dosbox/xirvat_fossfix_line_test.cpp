// XIRVAT DEL over FOSSFIX driving COM1, port 0 in DigiBoard mode, with a
// TCP peer at the far end: the DigiBoard-style receive waits inside the
// FOSSIL driver for a key the peer types a second after the fixture's
// cue that the wait has begun (a DEL comes back
// as a backspace); look-ahead, receive count and transmit space see the
// data that arrived between calls; and a file reaches a peer that stops
// reading for a while intact and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

std::string Register(const std::string& output, const std::string& name) {
    size_t at = output.find(name + "=");
    return at == std::string::npos ? "?" : output.substr(at + name.size() + 1, 4);
}

TEST(XirvatOverFossFixOnComOne, DigiBoardStyleCallsWaitAndSeeTheLine) {
    DosBoxRun run("XirvatOverFossFix.Line");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "int14.com", "fixctl.com", "waitcall.com",
                                "digisend.com", "chirtick.com"}) {
        run.AddProgram(program);
    }
    std::string text;
    for (int line = 0; text.size() < 6000; ++line) {
        text += "Line " + std::to_string(line) + ": held by XIRVAT, sent in blocks by FOSSFIX.\r\n";
    }
    text += "EOF\r\n";
    run.AddFile("TEXT.TXT", text);
    for (const char* prompt : {"R1", "R2", "R3", "R4"}) run.AddFile(std::string(prompt) + ".TXT", std::string(prompt) + ">");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    tcp_caller::CallerScript peer;
    peer.Knock("\r", "R1>", 1, 40)
        .WaitFor("*", 40)  // the receive waits
        .Pause(1)
        .Type("k")
        .WaitFor("R2>", 20)
        .Pause(0.5)
        .Type("\x7f")
        .WaitFor("R3>", 20)
        .Pause(0.5)
        .Type("xyz")
        .WaitFor("R4>", 20)
        .StopReading(3)
        .WaitFor("EOF\r\n", 40)
        .Type("!");  // the file is in: DOSBox may end
    run.SetCaller(peer);
    run.SetTimeoutSeconds(90);

    // Each prompt goes out through XIRVAT's held output (the polls after it
    // let the flush rule send it) and the line is drained before the wait.
    auto prompt = [&run](const char* name) {
        run.Command(std::string("DIGISEND 0 ") + name + ".TXT 100", false);
        run.Command("FIXCTL DRAIN 0", false);
    };
    run.Command("FOSSFIX COM=1", false);
    run.Command("XIRVAT DEL", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("WAITCALL 0 40");           // 0
    prompt("R1");
    run.Command("INT14 AX=1000 DX=0000");   // 1: the peer's knocks discarded
    run.Command("CHIRTICK");                // 2
    run.Command("FIXCTL CUE 0 $2A", false);
    run.Command("INT14 AX=0200 DX=0000");   // 3: waits for the k
    run.Command("CHIRTICK");                // 4
    prompt("R2");
    run.Command("INT14 AX=0200 DX=0000");   // 5: DEL
    prompt("R3");
    run.Command("INT14 AX=0200 DX=0000");   // 6: x, with y and z behind it
    run.Command("INT14 AX=0A00 DX=0000");   // 7
    run.Command("INT14 AX=0800 DX=0000");   // 8
    run.Command("INT14 AX=1200 DX=0000");   // 9
    // y and z go before the text: the peer's last key, typed when the text
    // is in, may come before any program after the text has started.
    run.Command("INT14 AX=1000 DX=0000", false);
    prompt("R4");
    run.Command("DIGISEND 0 TEXT.TXT 500");  // 10: the peer is not reading
    run.Command("FIXCTL DRAIN 0");          // 11
    run.Command("FIXCTL UART 0");           // 12
    run.Command("INT14 AX=0200 DX=0000");   // 13: the peer's word that the file is in
    run.Command("FIXCTL REENTRY");          // 14
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 15u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    auto ax = [&](size_t i) { return Register(result.Commands[i].Output, "AX"); };
    EXPECT_EQ(ax(3), "006B");
    EXPECT_GE(std::stoi(result.Commands[4].Output) - std::stoi(result.Commands[2].Output), 10)
        << "ticks the receive waited";
    EXPECT_EQ(ax(5), "0008") << "DEL as a backspace";
    EXPECT_EQ(ax(6), "0078");
    EXPECT_EQ(ax(7), "0002") << "y and z waiting";
    EXPECT_EQ(ax(8), "6179") << "line status with data waiting, and the next character";
    EXPECT_EQ(Register(result.Commands[8].Output, "ZF").substr(0, 1), "0") << result.Commands[8].Output;
    EXPECT_EQ(ax(9), "0100") << "the whole output buffer free";
    EXPECT_EQ(Register(result.Commands[12].Output, "LOST"), "0000");
    EXPECT_EQ(ax(13), "0021");
    EXPECT_EQ(result.Commands[14].Output, "reentries 0\r\n") << "the FOSSIL driver was never entered twice";

    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    size_t at = far.Received.find("R4>");
    ASSERT_NE(at, std::string::npos) << VisibleBytes(far.Received.substr(0, 200));
    std::string file = far.Received.substr(at + 3);
    EXPECT_TRUE(file == text) << FirstDifference(file, text);
}

}  // namespace
