// DIGIFIX, the DigiBoard driver stand-in, as the drivers above it meet it:
// probe answers for the configurations its command line makes, and the
// channel operations on in-memory channels, seen through INT14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"

namespace {

// The named registers of an INT14 answer, as "AX=0018 BX=0314".
std::string Registers(const std::string& output, const std::vector<std::string>& names) {
    std::string picked;
    for (const std::string& name : names) {
        picked += (picked.empty() ? "" : " ") + name + "=" + Register(output, name);
    }
    return picked;
}

struct ProbeCase {
    const char* Load;  // DIGIFIX parameters; empty: call the one loaded last
    const char* Call;
    const char* Expected;
    std::vector<std::string> Compared;
};

const std::vector<std::string> kProbeRegisters = {"AX", "BX", "CX", "DX"};
const std::vector<std::string> kBoardRegisters = {"AX", "BX", "CX", "SI"};

}  // namespace

// Each DIGIFIX goes resident on top of the one before, so one run tries
// several configurations; a refused command line must leave the one
// below in charge.
TEST(DigiFix, ProbeAnswersFollowTheCommandLine) {
    const std::vector<ProbeCase> cases = {
        // The default: three boards of eight channels from 0, version 3.20.
        {"", "AX=0601 DX=0000", "AX=0018 BX=0314 CX=0003 DX=0000", kProbeRegisters},
        {nullptr, "AX=0602 BX=0002 DX=0018", "AX=DE05 BX=D800 CX=0008 SI=0010", kBoardRegisters},
        // Channels 0 to 2 are not served, so they leave the probe as it was;
        // a board's first channel follows on from the boards before it.
        {"FIRST=3 VER=2.5 2:16:C800 7:4:D000", "AX=0601 DX=0002", "AX=0601 BX=0000 CX=0000 DX=0002", kProbeRegisters},
        {nullptr, "AX=0601 DX=0003", "AX=0014 BX=0205 CX=0002 DX=0003", kProbeRegisters},
        {nullptr, "AX=0602 BX=0001 SI=0013", "AX=DE07 BX=D000 CX=0004 SI=0013", kBoardRegisters},
        {nullptr, "AX=0602 BX=0002 SI=0017", "AX=0602 BX=0002 CX=0000 SI=0017", kBoardRegisters},
        // A board given its first channel keeps it.
        {"4:8:D000:16", "AX=0602 BX=0000", "AX=DE04 BX=D000 CX=0008 SI=0010", kBoardRegisters},
        // More channels than a driver may have; no boards reported.
        {"CHANNELS=25 BOARDS=0", "AX=0601 DX=0000", "AX=0019 BX=0314 CX=0000 DX=0000", kProbeRegisters},
        {nullptr, "AX=0602 BX=0000", "AX=0602 BX=0000 CX=0000 SI=0000", kBoardRegisters},
        // The first answer on channel 24.
        {"FIRST=24 5:8:E000", "AX=0601 DX=0017", "AX=0601 BX=0000 CX=0000 DX=0017", kProbeRegisters},
        {nullptr, "AX=0601 DX=0018", "AX=0008 BX=0314 CX=0001 DX=0018", kProbeRegisters},
        // No probe answered, while the channels still work.
        {"SILENT", "AX=0601 DX=0000", "AX=0601 BX=0000 CX=0000 DX=0000", kProbeRegisters},
        {nullptr, "AX=0602 BX=0000", "AX=0602 BX=0000 CX=0000 SI=0000", kBoardRegisters},
        {nullptr, "AX=0A00 DX=0005 CX=1234", "AX=0000 BX=0000 CX=1234 DX=0005", kProbeRegisters},
    };
    DosBoxRun run("DigiFix.Probes");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    std::vector<int> callIndex;
    int recorded = 0;
    for (const ProbeCase& c : cases) {
        if (c.Load) {
            run.Command(std::string("DIGIFIX ") + c.Load);
            ++recorded;
        }
        run.Command(std::string("INT14 ") + c.Call);
        callIndex.push_back(recorded++);
    }
    // Refused command lines: nothing is installed.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"DIGIFIX 3:8", "DIGIFIX: bad parameter 3:8\r\n"},
        {"DIGIFIX VER=3", "DIGIFIX: bad parameter VER=3\r\n"},
        {"DIGIFIX 1:8:D000 2:8:D000 3:8:D000 4:8:D000 5:8:D000", "DIGIFIX: bad parameter 5:8:D000\r\n"},
        {"DIGIFIX 256:8:D000", "DIGIFIX: bad parameter 256:8:D000\r\n"},
    };
    for (auto& [line, message] : refused) run.Command(line);
    run.Command("INT14 AX=0601 DX=0000");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), static_cast<size_t>(recorded + refused.size() + 1));

    EXPECT_EQ(result.Commands[0].Output, "DIGIFIX: 24 channels from 0, version 3.20, 3 boards\r\n");
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const DosCommandResult& call = result.Commands[callIndex[i]];
        EXPECT_EQ(call.ErrorLevel, 0) << call.Line;
        EXPECT_EQ(Registers(call.Output, cases[i].Compared), cases[i].Expected) << call.Line;
    }
    for (size_t i = 0; i < refused.size(); ++i) {
        const DosCommandResult& load = result.Commands[recorded + i];
        EXPECT_EQ(load.ErrorLevel, 1) << load.Line;
        EXPECT_EQ(load.Output, refused[i].second) << load.Line;
    }
    EXPECT_EQ(Registers(result.Commands.back().Output, kProbeRegisters), "AX=0601 BX=0000 CX=0000 DX=0000")
        << "the SILENT instance must still be the one answering";
}

// Every register of an operation's answer, with fed input and kept output
// around it.  Status words: line status 20h room to send, 40h transmitter
// empty, 01h data ready; modem status B0h (CTS, DSR and carrier, as the
// simulated channels start).
TEST(DigiFix, ChannelOperations) {
    struct Operation {
        const char* Call;
        const char* Expected;  // AX BX CX DX, then the BUF line where asked
        const char* Before = nullptr;  // a set-up command, not recorded
    };
    const std::vector<Operation> operations = {
        {"AX=0A00 DX=0002 CX=1234", "AX=0005 BX=0000 CX=1234 DX=0002"},
        {"AX=1400 DX=0002", "AX=0068 BX=DEB0 CX=DEC0 DX=DED0"},  // looks, leaves it waiting
        {"AX=0200 DX=0002", "AX=6168 BX=DEB0 CX=DEC0 DX=DED0"},
        {"AX=0F00 DX=0002 CX=0010 BX=BUF SHOWBUF=5", "AX=0004 CX=DEC0 DX=DED0 BUF 65 6C 6C 6F 00"},
        // Nothing left: the receive waits until a key typed four ticks
        // later arrives, and never answers empty.
        {"AX=0200 DX=0002", "AX=6077 BX=DEB0 CX=DEC0 DX=DED0", "FIXCTL OPTION 2 3 4 > NUL"},
        {"AX=0E00 DX=0002 CX=0003 BX=BUF BUF=abc", "AX=0003 CX=DEC0 DX=DED0"},
        // Send and status keep everything: tavrix hands their answers on.
        {"AX=015A DX=0002", "AX=20B0 BX=0000 CX=0000 DX=0002"},
        // Between calls the line takes what was sent.
        {"AX=1200 DX=0002", "AX=0100 BX=DEB0 CX=DEC0 DX=0002"},
        {"AX=1B01 DX=0002", "AX=DEA0 BX=0100 CX=DEC0 DX=0002"},
        {"AX=0400 BX=0201 CX=0209 DX=0002", "AX=60B0 BX=DEB0 CX=DEC0 DX=DED0"},
        {"AX=0C00 DX=0002", "AX=DE00 BX=0201 CX=0209 DX=DED0"},
        {"AX=0501 BX=0003 DX=0002", "AX=60B0 BX=0003 CX=DEC0 DX=DED0"},
        {"AX=0B00 DX=0002", "AX=60B0 BX=DEB0 CX=DEC0 DX=DED0"},
        {"AX=0500 DX=0002", "AX=60B0 BX=0002 CX=DEC0 DX=DED0"},  // DTR low, RTS still on
        // With the spoiling off, only the answer changes.
        {"AX=1200 BX=1111 CX=2222 DX=0002", "AX=0100 BX=1111 CX=2222 DX=0002", "FIXCTL OPTION 0 5 0"},
        // Channel 24 is not served: every register comes back as it went.
        {"AX=0300 BX=1111 CX=2222 DX=0018", "AX=0300 BX=1111 CX=2222 DX=0018"},
    };
    DosBoxRun run("DigiFix.Operations");
    run.AddProgram("digifix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("DIGIFIX", false);
    run.Command("FIXCTL FEED 2 hello", false);
    for (const Operation& op : operations) {
        if (op.Before) {
            run.Command(op.Before, false);
            run.Command("FIXCTL FEED 2 w > NUL", false);
        }
        run.Command(std::string("INT14 ") + op.Call);
    }
    run.Command("FIXCTL TX 2");
    run.Command("FIXCTL TX 3");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), operations.size() + 2);
    for (size_t i = 0; i < operations.size(); ++i) {
        const std::string& output = result.Commands[i].Output;
        std::string expected = operations[i].Expected;
        std::vector<std::string> names;
        for (const char* name : {"AX", "BX", "CX", "DX"}) {
            if (expected.find(std::string(name) + "=") != std::string::npos) names.push_back(name);
        }
        std::string got = Registers(output, names);
        if (expected.find("BUF") != std::string::npos) got += " " + Line(output, "BUF");
        EXPECT_EQ(got, expected) << operations[i].Call;
    }
    EXPECT_EQ(result.Commands[operations.size()].Output, "abcZ");
    EXPECT_EQ(result.Commands[operations.size() + 1].Output, "");
}
