// The simulated FOSSIL driver answers as the tests and fixtures rely on.
#include <cstring>

#include "tests/doubles/sim_fossil.h"
#include "tests/doubles/sim_fossil_host.h"
#include "tests/doubles/unpromised_registers.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

#include <gtest/gtest.h>

namespace {

class SimFossilTest : public ::testing::Test {
public:
    void SetUp() override {
        SimMemoryClear();
        sim = &SimPlaceData<SimFossil>(0x2000);
        SimFossilReset(*sim);
    }
    RegisterFrame Serve(uint16_t ax, uint16_t dx = 1, uint16_t cx = 0, FarPtr buffer = FarPtr{}) {
        RegisterFrame frame{};
        frame.AX = ax;
        frame.BX = 0xB1B1;
        frame.CX = cx;
        frame.DX = dx;
        frame.DI = buffer.Offset;
        frame.ES = buffer.Segment;
        frame.Flags = 0x0202;
        SimFossilServe(*sim, frame);
        return frame;
    }
    SimFossil* sim = nullptr;
    const FarPtr kBuffer{0x0010, 0x5000};
};

TEST_F(SimFossilTest, StatusShowsReceivedDataRoomEmptinessAndCarrier) {
    EXPECT_EQ(Serve(0x0300).AX, 0x6088);
    SimFossilArrive(*sim, 1, 'a');
    EXPECT_EQ(Serve(0x0300).AX, 0x6188);
    Serve(0x0178);
    EXPECT_EQ(Serve(0x0300).AX, 0x2188);
    sim->Ports[1].OutputSize = 1;
    EXPECT_EQ(Serve(0x0300).AX, 0x0188) << "no room left";
    sim->Ports[1].Carrier = false;
    EXPECT_EQ(Serve(0x0300).AX, 0x0108);
}

// Registers are a FOSSIL driver's to keep, so a served call spoils only
// the arithmetic flags; an unserved one, and any with the spoiling off,
// leaves them.
TEST_F(SimFossilTest, ServedCallsTurnTheArithmeticFlagsOverAndKeepTheRest) {
    RegisterFrame status = Serve(0x0300);
    EXPECT_EQ(status.Flags, 0x0202 ^ kClobberedFlags);
    EXPECT_EQ(status.BX, 0xB1B1);
    EXPECT_EQ(Serve(0x0300, kSimFossilPortCount).Flags, 0x0202) << "no such port";
    EXPECT_EQ(Serve(0x7000).Flags, 0x0202) << "no such function";
    sim->ClobberUnpromised = false;
    EXPECT_EQ(Serve(0x0300).Flags, 0x0202);
}

TEST_F(SimFossilTest, ReceiveLookAheadAndBlockRead) {
    SimFossilArriveText(*sim, 1, "xyz");
    EXPECT_EQ(Serve(0x0C00).AX, 'x');
    EXPECT_EQ(Serve(0x0200).AX, 'x');
    EXPECT_EQ(Serve(0x1800, 1, 10, kBuffer).AX, 2);
    EXPECT_EQ(FarReadByte(kBuffer), 'y');
    EXPECT_EQ(FarReadByte(FarAdvance(kBuffer, 1)), 'z');
    EXPECT_EQ(Serve(0x0C00).AX, 0xFFFF);
    EXPECT_EQ(Serve(0x0200).AX, 0x0000);
    EXPECT_EQ(sim->Ports[1].EmptyReceives, 1);
}

TEST_F(SimFossilTest, BlockWriteTakesWhatFitsAndWhatTheLimitAllows) {
    std::vector<SimFossilAcceptedCharacter> accepted;
    SimFossilRecordAccepted(*sim, accepted);
    FarCopyOut(kBuffer, "abcdefgh", 8);
    sim->Ports[1].BlockWriteLimit = 3;
    RegisterFrame reply = Serve(0x1900, 1, 8, kBuffer);
    EXPECT_EQ(reply.AX, 3);
    EXPECT_EQ(reply.CX, 8);
    EXPECT_EQ(reply.DI, kBuffer.Offset);
    EXPECT_EQ(SimFossilPendingOutput(*sim, 1), "abc");
    sim->Ports[1].BlockWriteLimit = 0xFFFF;
    sim->Ports[1].OutputSize = 5;
    EXPECT_EQ(Serve(0x1900, 1, 8, kBuffer).AX, 2) << "room for two more";
    ASSERT_EQ(accepted.size(), 5u);
    EXPECT_EQ(accepted[4], (SimFossilAcceptedCharacter{1, 'b'}));
    // The waiting transmit makes room by letting the line take the oldest.
    Serve(0x017A);
    EXPECT_EQ(SimFossilPendingOutput(*sim, 1), "bcabz");
    uint8_t line[8];
    EXPECT_EQ(SimFossilSendToLine(*sim, 1, line, 8), 5);
    EXPECT_EQ(Serve(0x0300).AX & 0x4000, 0x4000);
    sim->Ports[1].OutputSize = 0;
    Serve(0x0121);
    EXPECT_EQ(accepted.back(), (SimFossilAcceptedCharacter{1, '!'})) << "sent straight on, never lost";
    EXPECT_EQ(SimFossilPendingOutput(*sim, 1), "");
}

TEST_F(SimFossilTest, InfoBlockDescribesTheDriverAndThePort) {
    sim->Revision = 27;
    sim->Ports[2].InputSize = 2048;
    sim->Ports[2].OutputSize = 1024;
    SimFossilArriveText(*sim, 2, "12");
    Serve(0x00E3, 2);
    RegisterFrame reply = Serve(0x1B00, 2, 19, kBuffer);
    EXPECT_EQ(reply.AX, 19);
    EXPECT_EQ(FarReadWord(kBuffer), 19);
    EXPECT_EQ(FarReadByte(FarAdvance(kBuffer, 2)), 5);
    EXPECT_EQ(FarReadByte(FarAdvance(kBuffer, 3)), 27);
    FarPtr ident = FarReadPointer(FarAdvance(kBuffer, 4));
    char text[64] = {};
    FarCopyIn(text, ident, sizeof text - 1);
    EXPECT_STREQ(text, "Tavrix simulated FOSSIL");
    EXPECT_EQ(FarReadWord(FarAdvance(kBuffer, 8)), 2048);
    EXPECT_EQ(FarReadWord(FarAdvance(kBuffer, 10)), 2046);
    EXPECT_EQ(FarReadWord(FarAdvance(kBuffer, 12)), 1024);
    EXPECT_EQ(FarReadWord(FarAdvance(kBuffer, 14)), 1024);
    EXPECT_EQ(FarReadByte(FarAdvance(kBuffer, 18)), 0xE0);

    FarWriteByte(FarAdvance(kBuffer, 4), 0xEE);
    EXPECT_EQ(Serve(0x1B00, 2, 4, kBuffer).AX, 4) << "never more than the caller's buffer";
    EXPECT_EQ(FarReadByte(FarAdvance(kBuffer, 4)), 0xEE);
}

TEST_F(SimFossilTest, ActivationDtrBreakAndFlowControl) {
    RegisterFrame reply = Serve(0x0400);
    EXPECT_EQ(reply.AX, 0x1954);
    EXPECT_EQ(reply.BX, 0x051B);
    EXPECT_TRUE(sim->Ports[1].Dtr);
    Serve(0x0600);
    EXPECT_FALSE(sim->Ports[1].Dtr);
    Serve(0x1A01);
    EXPECT_TRUE(sim->Ports[1].BreakOn);
    Serve(0x1A00);
    EXPECT_FALSE(sim->Ports[1].BreakOn);
    Serve(0x0FF3);
    EXPECT_EQ(sim->Ports[1].FlowControl, 0xF3);
    SimFossilArriveText(*sim, 1, "q");
    Serve(0x0171);
    Serve(0x0400);  // activating again starts afresh
    EXPECT_EQ(Serve(0x0300).AX, 0x6088);
    EXPECT_EQ(sim->Ports[1].FlowControl, 0);
}

TEST_F(SimFossilTest, TheLogKeepsEachCallBeforeAndAfterAndCountsTheRest) {
    Serve(0x0300, 4);
    ASSERT_EQ(sim->LogCount, 1);
    EXPECT_EQ(sim->Log[0].Before.AX, 0x0300);
    EXPECT_EQ(sim->Log[0].After.AX, 0x6088);
    EXPECT_EQ(sim->Log[0].After.BX, 0xB1B1);
    RegisterFrame unknown = Serve(0x0300, 25);
    EXPECT_EQ(unknown.AX, 0x0300) << "no such port: nothing changes";
    for (unsigned i = 0; i < kSimFossilLogSize + 3; ++i) Serve(0x0300);
    EXPECT_EQ(sim->LogCount, kSimFossilLogSize);
    EXPECT_EQ(sim->CallsNotLogged, 5);
}

}  // namespace
