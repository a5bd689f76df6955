// FOSSFIX COM=1 and DIGIFIX COM=1 on their own, with a TCP peer at the
// far end of COM1's null-modem line: what the peer types arrives by
// interrupt and ends a waiting receive; a file larger than every buffer
// on the way reaches the peer intact; DTR, RTS, break and the line
// settings land in the UART's registers; carrier detect shows in the
// status; UNLOAD gives the IRQ vector and the PIC mask bit back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

std::string FileText() {
    std::string text;
    for (int line = 0; text.size() < 5000; ++line) {
        text += "Line " + std::to_string(line) + ": over the line, past every ring on the way.\r\n";
    }
    return text + "EOF\r\n";
}

// The calls that differ between the two fixtures.
struct FixtureCalls {
    const char* Name;
    const char* Load;
    const char* Activate;     // nothing for DIGIFIX: its channels are always open
    const char* PurgeInput;
    const char* Status;       // status: carrier detect, CTS, DSR in AL
    const char* StatusAx;     // what it returns with the peer connected and nothing waiting
    const char* DtrLow;       // MCR: DTR off, RTS and OUT2 on
    const char* BreakOn;      // LCR bit 6
    const char* BreakOff;
    const char* SevenEvenTwo;  // 9600 baud, 7 data bits, even parity, 2 stop bits
    const char* BreakLcr;      // the line control register while the break is on
};

const FixtureCalls kFossFix = {
    "FOSSFIX", "FOSSFIX COM=1", "INT14 AX=0400 DX=0000", "INT14 AX=0A00 DX=0000",
    "INT14 AX=0300 DX=0000", "60B8",
    "INT14 AX=0600 DX=0000", "INT14 AX=1A01 DX=0000", "INT14 AX=1A00 DX=0000",
    "INT14 AX=00FE DX=0000",  // 111 11 1 10: 9600, even, 2 stop bits, 7 bits
    "43",
};
const FixtureCalls kDigiFix = {
    "DIGIFIX", "DIGIFIX COM=1", nullptr, "INT14 AX=1000 DX=0000",
    "INT14 AX=0300 DX=0000", "60B0",
    "INT14 AX=0501 BX=0002 DX=0000", "INT14 AX=0401 BX=0201 CX=0207 DX=0000", "INT14 AX=0400 BX=0201 CX=0207 DX=0000",
    "INT14 AX=0400 BX=0201 CX=0207 DX=0000",
    "5E",  // set with the line settings of the same call
};

class FixtureOverComOne : public testing::TestWithParam<const FixtureCalls*> {};

TEST_P(FixtureOverComOne, ServesTheLineByInterrupt) {
    const FixtureCalls& fixture = *GetParam();
    DosBoxRun run(std::string("FixtureOverComOne.") + fixture.Name);
    for (const char* program : {"fossfix.com", "digifix.com", "int14.com", "fixctl.com", "irqstate.com", "waitcall.com",
                                "digisend.com", "chirtick.com"}) {
        run.AddProgram(program);
    }
    const std::string text = FileText();
    run.AddFile("TEXT.TXT", text);
    run.AddFile("HELLO.TXT", "R1>");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    tcp_caller::CallerScript peer;
    // The k a second after the fixture's cue that the receive waits: a
    // key typed a second after the prompt came before the purge of the
    // knocks where programs start slowly (FreeDOS in QEMU, a loaded host).
    peer.Knock("\r", "R1>", 1, 40).WaitFor("*", 40).Pause(1).Type("k").WaitFor("EOF\r\n", 40);
    run.SetCaller(peer);
    run.SetTimeoutSeconds(90);

    std::vector<std::string> commands = {"IRQSTATE", fixture.Load, "IRQSTATE"};
    if (fixture.Activate) commands.push_back(fixture.Activate);
    const size_t first = commands.size();
    for (const char* line : {"WAITCALL 0 40",
                             "FIXCTL UART 0",
                             "DIGISEND 0 HELLO.TXT 5",
                             fixture.PurgeInput,  // the peer's knocks
                             "CHIRTICK",
                             "INT14 AX=0200 DX=0000",  // waits for the k
                             "CHIRTICK",
                             "DIGISEND 0 TEXT.TXT 5",
                             "FIXCTL DRAIN 0",
                             fixture.Status,
                             fixture.BreakOn,
                             "FIXCTL UART 0",
                             fixture.BreakOff,
                             fixture.SevenEvenTwo,
                             "FIXCTL UART 0",
                             fixture.DtrLow,
                             "FIXCTL UART 0",
                             "FIXCTL UNLOAD",
                             "IRQSTATE",
                             "FIXCTL UART 0"}) {
        commands.push_back(line);
    }
    for (const std::string& command : commands) {
        run.Command(command);
        if (command == fixture.PurgeInput) run.Command("FIXCTL CUE 0 $2A", false);
    }
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), commands.size());
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    auto out = [&](size_t i) { return result.Commands[first + i].Output; };

    // Installed: its own IRQ 4 handler, the line unmasked at the PIC.
    const std::string before = result.Commands[0].Output, installed = result.Commands[2].Output;
    EXPECT_NE(Field(installed, "IRQ4"), Field(before, "IRQ4"));
    EXPECT_EQ(std::stoi(Field(installed, "PIC21"), nullptr, 16) & 0x10, 0) << installed;
    // The chip as started: every interrupt on, DTR, RTS and OUT2, 8N1 at 115200.
    const std::string started = out(1);
    EXPECT_EQ(Field(started, "BASE"), "03F8");
    EXPECT_EQ(Field(started, "IRQ"), "04");
    EXPECT_EQ(Field(started, "IER"), "0F");
    EXPECT_EQ(Field(started, "MCR"), "0B");
    EXPECT_EQ(Field(started, "LCR"), "03");
    EXPECT_EQ(Field(started, "DIV"), "0001");

    // The receive waited for the key: it came a second after the prompt.
    EXPECT_EQ(Field(out(5), "AX").substr(2), "6B") << out(5);
    int waited = std::stoi(out(6)) - std::stoi(out(4));
    EXPECT_GE(waited, 10) << "ticks the receive waited";

    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    size_t at = far.Received.find("R1>");
    ASSERT_NE(at, std::string::npos) << VisibleBytes(far.Received.substr(0, 200));
    std::string file = far.Received.substr(at + 3);
    EXPECT_TRUE(file == "*" + text) << FirstDifference(file, "*" + text);

    EXPECT_EQ(Field(out(9), "AX"), fixture.StatusAx) << "carrier detect, DSR and CTS with usedtr:1";
    EXPECT_EQ(Field(out(11), "LCR"), fixture.BreakLcr) << "break on";
    EXPECT_EQ(Field(out(14), "LCR"), "1E") << "7 bits, 2 stop bits, even parity, break off";
    EXPECT_EQ(Field(out(14), "DIV"), "000C") << "9600 baud";
    EXPECT_EQ(Field(out(16), "MCR"), "0A") << "DTR off; RTS and OUT2 on";

    // UNLOAD: vector and mask bit as before, the chip no longer driven.
    EXPECT_EQ(out(18), before);
    EXPECT_EQ(out(19), "UART none\r\n");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureOverComOne, testing::Values(&kFossFix, &kDigiFix),
                         [](const testing::TestParamInfo<const FixtureCalls*>& info) {
                             return std::string(info.param->Name);
                         });

}  // namespace
