// XON/XOFF flow control of FOSSFIX COM=1 (FOSSIL 0Fh, AL = 09h: both
// ways) with a TCP peer: when the peer types faster than anything reads,
// the UART's receive ring fills and the fixture sends XOFF, and XON once
// the reads have emptied it; an XOFF from the peer holds the fixture's
// output until the peer's XON.  The peer holds its XOFF and key until
// the reads are done and a prompt says so: typed a fixed time after the
// fixture's XON, they overtook the reads where programs start slowly
// (FreeDOS in QEMU, a loaded host).
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

TEST(FossFixOverComOne, XonXoffBothWays) {
    DosBoxRun run("FossFixOverComOne.XonXoff");
    for (const char* program : {"fossfix.com", "int14.com", "fixctl.com", "waitcall.com", "digisend.com"}) {
        run.AddProgram(program);
    }
    run.AddFile("R0.TXT", "R0>");
    run.AddFile("R1.TXT", "R1>");
    run.AddFile("R2.TXT", "R2>");
    run.AddFile("R3.TXT", "R3>");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    tcp_caller::CallerScript peer;
    // A knock the peer sent before it saw R1> may arrive after the first
    // purge; R0> follows a second one, and only then do the keys come.
    peer.Knock("\r", "R1>", 1, 40)
        .WaitFor("R0>", 30)
        .Pause(0.5)                   // the fixture is in its two seconds without reads
        .Type(std::string(700, 'a'))  // more than the fixture's buffers hold
        .WaitFor("\x13", 10)
        .WaitFor("\x11", 15)
        .WaitFor("R3>", 30)
        .Type("\x13s")  // hold the fixture's output, then a key it waits for
        .Pause(1.5)
        .Type("\x11")
        .WaitFor("R2>", 10)
        .Type("!");
    run.SetCaller(peer);
    run.SetTimeoutSeconds(60);
    run.Command("FOSSFIX COM=1", false);
    run.Command("WAITCALL 0 40", false);
    run.Command("INT14 AX=0F09 DX=0000");          // 0
    run.Command("INT14 AX=0A00 DX=0000", false);   // the knocks
    run.Command("DIGISEND 0 R1.TXT 5", false);
    run.Command("INT14 AX=0A00 DX=0000", false);   // a late knock
    run.Command("DIGISEND 0 R0.TXT 5", false);
    // Two seconds in which nothing reads port 0: a receive on port 1,
    // which lives in memory, for a key fed 36 ticks later.
    run.Command("FIXCTL OPTION 1 3 36", false);
    run.Command("FIXCTL FEED 1 x", false);
    run.Command("INT14 AX=0200 DX=0001");          // 1
    run.Command("FIXCTL UART 0");                  // 2
    for (int i = 0; i < 3; ++i) run.Command("INT14 AX=1800 CX=0100 DX=0000");  // 3 to 5
    run.Command("DIGISEND 0 R3.TXT 5", false);
    run.Command("INT14 AX=0200 DX=0000");          // 6: the s after the peer's XOFF
    run.Command("DIGISEND 0 R2.TXT 5");            // 7: held until the peer's XON
    run.Command("FIXCTL DRAIN 0");                 // 8
    run.Command("INT14 AX=0200 DX=0000");          // 9
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 10u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    EXPECT_EQ(Register(result.Commands[1].Output, "AX"), "0078");
    // Every key came while nothing read port 0: the UART's ring kept 255,
    // and the peer, which does not heed XOFF, lost the other 445.
    EXPECT_EQ(Register(result.Commands[2].Output, "LOST"), "01BD");
    EXPECT_EQ(Register(result.Commands[3].Output, "AX"), "00FF");
    EXPECT_EQ(Register(result.Commands[4].Output, "AX"), "0000");
    EXPECT_EQ(Register(result.Commands[6].Output, "AX"), "0073");
    EXPECT_EQ(Register(result.Commands[9].Output, "AX"), "0021");

    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    EXPECT_EQ(VisibleBytes(far.Received.substr(far.Received.find("R1>"))), "R1>R0>^S^QR3>R2>");
    // R2> left only after the peer's XON.
    double xonTyped = -1;
    for (const tcp_caller::LineEvent& event : far.Events) {
        if (event.What == tcp_caller::LineEvent::kTyped && event.Bytes == "\x11") xonTyped = event.Seconds;
    }
    size_t r2 = far.Received.find("R2>");
    ASSERT_NE(r2, std::string::npos);
    EXPECT_GE(far.ArrivalSeconds[r2], xonTyped);
    EXPECT_GE(xonTyped, 0);
}

}  // namespace
