// The simulated DigiBoard driver on its own: what tavrix and the DOS test
// fixtures rely on it to answer.
#include <cstring>

#include "tests/doubles/unpromised_registers.h"
#include "tests/host/tavrix/tavrix_fixture.h"

namespace {

class SimDigiBoardTest : public ::testing::Test {
public:
    void SetUp() override {
        SimMemoryClear();
        sim = std::make_unique<SimDigiBoard>();
        SimDigiBoardReset(*sim);
    }

    RegisterFrame Serve(uint16_t ax, uint16_t dx, uint16_t bx = 0xB1B1, uint16_t cx = 0xC1C1) {
        RegisterFrame frame = TavrixTest::Frame(ax, dx, bx, cx);
        SimDigiBoardServe(*sim, frame);
        return frame;
    }

    std::unique_ptr<SimDigiBoard> sim;
};

TEST_F(SimDigiBoardTest, TheChannelProbeAnswersOnlyOnServedChannels) {
    sim->FirstChannel = 3;
    sim->ChannelCount = 16;
    for (uint16_t channel : {0, 1, 2, 19, 24, 31, 32, 0x0103, 0xFFFF}) {
        RegisterFrame request = TavrixTest::Frame(0x0601, channel, 0, 0);
        RegisterFrame reply = request;
        SimDigiBoardServe(*sim, reply);
        EXPECT_EQ(reply, request) << channel;
    }
    for (uint16_t channel : {3, 18}) {
        RegisterFrame reply = Serve(0x0601, channel, 0, 0);
        EXPECT_EQ(reply.AX, 16);
        EXPECT_EQ(reply.BX, 0x0314);
        EXPECT_EQ(reply.CX, 3);
        EXPECT_EQ(reply.DX, 3);
        EXPECT_EQ(reply.SI, kClobberedSI) << "not part of the answer";
    }
}

TEST_F(SimDigiBoardTest, TheBoardQueryDescribesEachConfiguredBoard) {
    sim->Boards[1] = SimDigiBoardCard{0x07, 0xC800, 4, 8};
    const struct {
        uint16_t Index;
        uint8_t Type;
        uint16_t Segment, Channels, First;
    } cases[] = {{0, 0x03, 0xD000, 8, 0}, {1, 0x07, 0xC800, 4, 8}, {2, 0x05, 0xD800, 8, 16}};
    for (const auto& c : cases) {
        RegisterFrame reply = Serve(0x0602, 0x1234, c.Index, 0x0000);
        EXPECT_EQ(reply.AL, c.Type) << c.Index;
        EXPECT_EQ(reply.BX, c.Segment) << c.Index;
        EXPECT_EQ(reply.CX, c.Channels) << c.Index;
        EXPECT_EQ(reply.SI, c.First) << c.Index;
        EXPECT_EQ(reply.AH, kClobberedAH) << c.Index;
        EXPECT_EQ(reply.DX, kClobberedDX) << c.Index;
    }
    RegisterFrame beyond = TavrixTest::Frame(0x0602, 0, 3, 0);
    RegisterFrame reply = beyond;
    SimDigiBoardServe(*sim, reply);
    EXPECT_EQ(reply, beyond);
}

// A served call keeps only what its operation answers in or promises to
// keep; everything else, and the arithmetic flags, come back spoilt.  With
// the spoiling off, only the answer changes.
TEST_F(SimDigiBoardTest, ServedCallsSpoilEveryRegisterTheyDoNotPromise) {
    SimDigiBoardArriveText(*sim, 4, "x");
    const struct {
        uint16_t AX;
        bool KeepsBX, KeepsCX, KeepsDX, KeepsES, KeepsAH;
    } cases[] = {
        {0x1000, false, false, false, false, true},  // purge input
        {0x0A00, true, true, true, true, true},      // receive count
        {0x0C00, true, true, false, false, false},   // line parameters: AL, BX, CX
        {0x1200, false, false, true, false, true},   // transmit space
        {0x1B00, true, false, true, false, false},   // buffer size: BX only
    };
    for (const auto& c : cases) {
        RegisterFrame request = TavrixTest::Frame(c.AX, 4);
        RegisterFrame reply = request;
        SimDigiBoardServe(*sim, reply);
        EXPECT_EQ(reply.Flags, request.Flags ^ kClobberedFlags) << std::hex << c.AX;
        if (!c.KeepsAH) {
            EXPECT_EQ(reply.AH, kClobberedAH) << std::hex << c.AX;
        }
        EXPECT_EQ(reply.BX == kClobberedBX, !c.KeepsBX) << std::hex << c.AX;
        EXPECT_EQ(reply.CX == kClobberedCX, !c.KeepsCX) << std::hex << c.AX;
        EXPECT_EQ(reply.DX == kClobberedDX, !c.KeepsDX) << std::hex << c.AX;
        EXPECT_EQ(reply.ES == kClobberedES, !c.KeepsES) << std::hex << c.AX;
        EXPECT_EQ(reply.SI, kClobberedSI) << std::hex << c.AX;
        EXPECT_EQ(reply.DI, kClobberedDI) << std::hex << c.AX;
        EXPECT_EQ(reply.BP, kClobberedBP) << std::hex << c.AX;
        EXPECT_EQ(reply.DS, kClobberedDS) << std::hex << c.AX;
        for (uint16_t high : {reply.HighAX, reply.HighBX, reply.HighCX, reply.HighDX, reply.HighSI, reply.HighDI,
                              reply.HighBP}) {
            EXPECT_EQ(high, kClobberedHigh) << std::hex << c.AX;
        }
    }

    // Send and status keep every register and the flags: tavrix hands
    // their answers to FOSSIL callers as they come.
    for (uint16_t ax : {uint16_t{0x0141}, uint16_t{0x0300}}) {
        RegisterFrame request = TavrixTest::Frame(ax, 4);
        RegisterFrame reply = request;
        SimDigiBoardServe(*sim, reply);
        RegisterFrame expected = request;
        expected.AX = reply.AX;
        EXPECT_EQ(reply, expected) << std::hex << ax;
        EXPECT_EQ(std::memcmp(&reply, &expected, sizeof reply), 0) << std::hex << ax << ": the high halves too";
    }

    sim->ClobberUnpromised = false;
    RegisterFrame request = TavrixTest::Frame(0x0300, 4);
    RegisterFrame reply = request;
    SimDigiBoardServe(*sim, reply);
    RegisterFrame expected = request;
    expected.AX = SimDigiBoardStatus(*sim, 4);
    EXPECT_EQ(reply, expected);
}

TEST_F(SimDigiBoardTest, UnknownCallsAndChannelsLeaveEveryRegisterAndAreLogged) {
    const uint16_t requests[][2] = {
        {0x0300, 24}, {0x0300, 0x0104}, {0x0800, 4}, {0x0401, 4} /* served: break on */, {0x0402, 4},
        {0x0502, 4},  {0x0701, 4},      {0x0B01, 4}, {0x1300, 4}, {0x1B02, 4},   {0x0603, 4}, {0xFF00, 4},
    };
    for (const auto& r : requests) {
        SimDigiBoardClearLog(*sim);
        RegisterFrame request = TavrixTest::Frame(r[0], r[1]);
        RegisterFrame reply = request;
        SimDigiBoardServe(*sim, reply);
        if (r[0] != 0x0401) {
            EXPECT_EQ(reply, request) << std::hex << r[0] << " " << r[1];
        }
        ASSERT_EQ(sim->LogCount, 1);
        EXPECT_EQ(sim->Log[0].Before, request);
        EXPECT_EQ(sim->Log[0].After, reply);
    }
}

TEST_F(SimDigiBoardTest, StatusFollowsTheBuffersAndTheModemLines) {
    EXPECT_EQ(Serve(0x0300, 4).AX, 0x60B0) << "transmitter empty, room; carrier, DSR, CTS";
    sim->Ports[4].Carrier = false;
    sim->Ports[4].ClearToSend = false;
    EXPECT_EQ(Serve(0x0300, 4).AX, 0x6020);
    SimDigiBoardArrive(*sim, 4, 'x');
    EXPECT_EQ(Serve(0x0141, 4).AX, 0x2120) << "data ready, the character taken";
    EXPECT_EQ(Serve(0x0300, 4).AX, 0x2120);
}

TEST_F(SimDigiBoardTest, SendAndReceiveTimeOutInsteadOfWaiting) {
    ASSERT_TRUE(SimDigiBoardSetBufferSizes(*sim, 4, 2, 2));
    EXPECT_EQ(Serve(0x0161, 4).AH, 0x20);
    EXPECT_EQ(Serve(0x0162, 4).AH, 0x00) << "full now";
    EXPECT_EQ(Serve(0x0163, 4).AH, 0x80) << "time-out";
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 4), "ab");

    EXPECT_EQ(Serve(0x0277, 4).AX, 0x8000) << "nothing received";
    EXPECT_TRUE(SimDigiBoardArrive(*sim, 4, 'x'));
    EXPECT_TRUE(SimDigiBoardArrive(*sim, 4, 'y'));
    EXPECT_FALSE(SimDigiBoardArrive(*sim, 4, 'z'));
    EXPECT_EQ(Serve(0x0300, 4).AH, 0x03) << "data ready, overrun";
    EXPECT_EQ(Serve(0x0300, 4).AH, 0x01) << "the overrun is reported once";
    EXPECT_EQ(Serve(0x0200, 4).AX, 0x0178);
    EXPECT_EQ(Serve(0x0200, 4).AX, 0x0079);
}

TEST_F(SimDigiBoardTest, BlocksMoveThroughFarMemoryAndWrapInTheRing) {
    ASSERT_TRUE(SimDigiBoardSetBufferSizes(*sim, 6, 8, 8));
    FarPtr data{0xFFFC, 0x3000};  // runs over the end of its segment
    std::memcpy(SimAt(data), "abcd", 4);
    std::memcpy(SimAt(FarPtr{0, 0x3000}), "efghij", 6);
    RegisterFrame write = TavrixTest::Frame(0x0E00, 6, data.Offset, 10);
    write.ES = data.Segment;
    SimDigiBoardServe(*sim, write);
    EXPECT_EQ(write.AX, 8) << "as much as fits";
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 6), "abcdefgh");
    uint8_t line[8];
    EXPECT_EQ(SimDigiBoardSendToLine(*sim, 6, line, 5), 5);
    EXPECT_EQ(Serve(0x1200, 6).AX, 5);
    write = TavrixTest::Frame(0x0E00, 6, data.Offset, 10);
    write.ES = data.Segment;
    SimDigiBoardServe(*sim, write);
    EXPECT_EQ(write.AX, 5);
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 6), "fghabcde");

    SimDigiBoardArriveText(*sim, 6, "0123456");
    RegisterFrame read = TavrixTest::Frame(0x0F00, 6, 0x0000, 5);
    read.ES = 0x4000;
    SimDigiBoardServe(*sim, read);
    EXPECT_EQ(read.AX, 5);
    SimDigiBoardArriveText(*sim, 6, "789");
    read = TavrixTest::Frame(0x0F00, 6, 0x0005, 100);
    read.ES = 0x4000;
    SimDigiBoardServe(*sim, read);
    EXPECT_EQ(read.AX, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SimAt(FarPtr{0, 0x4000})), 10), "0123456789");
    EXPECT_EQ(SimAt(FarPtr{10, 0x4000})[0], 0x00);
}

TEST_F(SimDigiBoardTest, TheLineTakesCharactersBetweenCallsUnlessFlowControlHoldsThem) {
    std::string line;
    SimDigiBoardRecordLine(*sim, line);
    for (char c : std::string("hello")) Serve(static_cast<uint16_t>(0x0100 | c), 2);
    EXPECT_EQ(line, "") << "LineRate 0: the line takes nothing by itself";
    sim->Ports[2].LineRate = 2;
    Serve(0x1E00, 2, 0x0012);  // RTS/CTS from here on
    EXPECT_EQ(line, "he");
    sim->Ports[2].ClearToSend = false;
    EXPECT_EQ(Serve(0x0300, 2).AH & 0x40, 0x00);
    EXPECT_EQ(line, "he");
    sim->Ports[2].ClearToSend = true;
    EXPECT_EQ(Serve(0x0300, 2).AH & 0x40, 0x00);
    EXPECT_EQ(line, "hell");
    EXPECT_EQ(Serve(0x0300, 2).AH & 0x40, 0x40);
    EXPECT_EQ(line, "hello");
}

TEST_F(SimDigiBoardTest, SettingsAreKeptAndReported) {
    EXPECT_EQ(Serve(0x0400, 1, 0x0201, 0x0209).AX, 0x60B0);
    RegisterFrame parameters = Serve(0x0C00, 1, 0, 0);
    EXPECT_EQ(parameters.BX, 0x0201);
    EXPECT_EQ(parameters.CX, 0x0209);

    EXPECT_EQ(Serve(0x0500, 1, 0xFFFF).BL, 0x00);
    Serve(0x0501, 1, 0x0003);
    EXPECT_EQ(Serve(0x0500, 1, 0xFFFF).BL, 0x03);
    Serve(0x0B00, 1);
    EXPECT_EQ(Serve(0x0500, 1, 0xFFFF).BL, 0x02);
    Serve(0x1301, 1);
    EXPECT_TRUE(sim->Ports[1].Dtr);

    Serve(0x1E0B, 1, 0x0312);
    EXPECT_EQ(sim->Ports[1].SoftwareFlow, 0x03);
    EXPECT_EQ(sim->Ports[1].HardwareFlow, 0x12);
    Serve(0x0700, 1);
    EXPECT_EQ(sim->Ports[1].BreaksSent, 1);
}

TEST_F(SimDigiBoardTest, BufferSizesAreReportedAndMustFitThePool) {
    ASSERT_TRUE(SimDigiBoardSetBufferSizes(*sim, 9, 1024, 4096));
    EXPECT_EQ(Serve(0x1B00, 9).BX, 4096);
    EXPECT_EQ(Serve(0x1B01, 9).BX, 1024);
    EXPECT_EQ(Serve(0x1200, 9).AX, 4096);
    EXPECT_EQ(Serve(0x1B00, 8).BX, 256);
    EXPECT_FALSE(SimDigiBoardSetBufferSizes(*sim, 9, 0x8000, 256));
    EXPECT_FALSE(SimDigiBoardSetBufferSizes(*sim, 9, 0, 256));
    EXPECT_FALSE(SimDigiBoardSetBufferSizes(*sim, kSimDigiChannelSlots, 256, 256));
    EXPECT_EQ(Serve(0x1B01, 9).BX, 1024) << "a refused change changes nothing";
}

TEST_F(SimDigiBoardTest, LookAheadAndPurges) {
    EXPECT_EQ(Serve(0x1400, 3).AX, 0xFFFF);
    SimDigiBoardArriveText(*sim, 3, "qr");
    EXPECT_EQ(Serve(0x1400, 3).AX, 0x0071);
    EXPECT_EQ(Serve(0x0A00, 3).AX, 2);
    Serve(0x1000, 3);
    EXPECT_EQ(Serve(0x0A00, 3).AX, 0);
    Serve(0x0141, 3);
    Serve(0x1100, 3);
    EXPECT_EQ(Serve(0x1200, 3).AX, 256);
}

TEST_F(SimDigiBoardTest, TheLogKeepsTheFirstCallsAndCountsTheRest) {
    for (unsigned i = 0; i < kSimDigiLogSize + 3; ++i) Serve(static_cast<uint16_t>(0x0300 + i), 0);
    EXPECT_EQ(sim->LogCount, kSimDigiLogSize);
    EXPECT_EQ(sim->CallsNotLogged, 3);
    EXPECT_EQ(sim->Log[kSimDigiLogSize - 1].Before.AX, 0x0300 + kSimDigiLogSize - 1);
    SimDigiBoardClearLog(*sim);
    EXPECT_EQ(sim->LogCount, 0);
    EXPECT_EQ(sim->CallsNotLogged, 0);
}

}  // namespace
