// RTS/CTS flow control of FOSSFIX COM=1 (FOSSIL 0Fh, AL = 02h) on a
// null-modem line that signals DTR and RTS to the peer (FFh, then bit 0
// RTS, bit 1 DTR; a data FFh comes doubled) and takes the peer's as the
// UART's CTS and DSR: the fixture's output waits while the peer holds its
// RTS down, and the fixture drops its own RTS when its receive ring fills
// and raises it again once reads have emptied it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

struct Decoded {
    std::string Data;
    std::vector<double> DataSeconds;
    std::vector<std::pair<size_t, unsigned>> Signals;  // after how many data bytes, the new state
};

Decoded Decode(const tcp_caller::CallerRecord& record) {
    Decoded line;
    for (size_t i = 0; i < record.Received.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(record.Received[i]);
        if (c == 0xFF && i + 1 < record.Received.size()) {
            unsigned char next = static_cast<unsigned char>(record.Received[++i]);
            if (next != 0xFF) {
                line.Signals.push_back({line.Data.size(), next});
                continue;
            }
        }
        line.Data += static_cast<char>(c);
        line.DataSeconds.push_back(record.ArrivalSeconds[i]);
    }
    return line;
}

TEST(FossFixOverComOne, RtsCtsHoldsBothWays) {
    TAVRIX_ONLY_ON(DosBox, "QEMU's serial socket carries no RTS or CTS between the UART and the peer");
    DosBoxRun run("FossFixOverComOne.RtsCts");
    for (const char* program : {"fossfix.com", "int14.com", "fixctl.com", "waitcall.com", "digisend.com"}) {
        run.AddProgram(program);
    }
    run.AddFile("R1.TXT", "R1>");
    run.AddFile("R2.TXT", "R2>");
    run.SetNullModem(1, DosBoxRun::Line::kSignalled);
    tcp_caller::CallerScript peer;
    peer.Type("\xff\x03")  // the peer's DTR and RTS up: the fixture sees DSR and CTS
        .Knock("\r", "R1>", 1, 40)
        .Pause(0.5)
        .Type(std::string(700, 'a'))
        .Pause(3)
        .Type("\xff\x02s")  // the peer's RTS down, then a key the fixture waits for
        .Pause(1.5)
        .Type("\xff\x03")
        .WaitFor("R2>", 10)
        .Type("!");
    run.SetCaller(peer);
    run.SetTimeoutSeconds(60);
    run.Command("FOSSFIX COM=1", false);
    run.Command("WAITCALL 0 40", false);
    run.Command("INT14 AX=0F02 DX=0000");          // 0
    run.Command("INT14 AX=0A00 DX=0000", false);
    run.Command("DIGISEND 0 R1.TXT 5", false);
    run.Command("FIXCTL OPTION 1 3 36", false);    // two seconds without reads on port 0
    run.Command("FIXCTL FEED 1 x", false);
    run.Command("INT14 AX=0200 DX=0001");          // 1
    run.Command("FIXCTL UART 0");                  // 2: RTS down
    run.Command("INT14 AX=1800 CX=0100 DX=0000");  // 3
    run.Command("FIXCTL UART 0");                  // 4: RTS up again
    run.Command("INT14 AX=0200 DX=0000");          // 5: s
    run.Command("FIXCTL UART 0");                  // 6: CTS down
    run.Command("DIGISEND 0 R2.TXT 5");            // 7: held until the peer's RTS is up
    run.Command("FIXCTL DRAIN 0");                 // 8
    run.Command("INT14 AX=0200 DX=0000");          // 9
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 10u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    EXPECT_EQ(Register(result.Commands[2].Output, "MCR").substr(0, 2), "09") << "RTS down: the ring is full";
    EXPECT_EQ(Register(result.Commands[3].Output, "AX"), "00FF");
    EXPECT_EQ(Register(result.Commands[4].Output, "MCR").substr(0, 2), "0B");
    EXPECT_EQ(Register(result.Commands[5].Output, "AX"), "0073");
    EXPECT_EQ(std::stoi(Register(result.Commands[6].Output, "MSR").substr(0, 2), nullptr, 16) & 0x30, 0x20)
        << "DSR up, CTS down: " << result.Commands[6].Output;
    EXPECT_EQ(Register(result.Commands[9].Output, "AX"), "0021");

    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    Decoded line = Decode(far);
    size_t r1 = line.Data.find("R1>");
    ASSERT_NE(r1, std::string::npos) << VisibleBytes(far.Received);
    EXPECT_EQ(line.Data.substr(r1), "R1>R2>");
    std::vector<unsigned> afterR1;
    for (const auto& [at, state] : line.Signals) {
        if (at == r1 + 3) afterR1.push_back(state);
    }
    EXPECT_EQ(afterR1, (std::vector<unsigned>{0x02, 0x03})) << "RTS down while the ring was full, then up";
    double rtsUp = -1;
    for (const tcp_caller::LineEvent& event : far.Events) {
        if (event.What == tcp_caller::LineEvent::kTyped && event.Bytes == "\xff\x03") rtsUp = event.Seconds;
    }
    EXPECT_GE(line.DataSeconds[r1 + 3], rtsUp) << "R2> left only after the peer's RTS came up";
}

}  // namespace
