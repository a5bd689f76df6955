// Characters accepted by function 01h reach the FOSSIL driver exactly
// once, in order, however little it takes at a time.
#include "tests/host/xirvat/xirvat_fixture.h"

namespace {

constexpr uint16_t kPort = 3;

class HeldOutputTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        SwitchToDigiBoard(kPort);
    }

    // Writes count more characters, each numbered by its place in the run.
    void Write(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            RegisterFrame reply = Call(static_cast<uint16_t>(0x0100 | written.size() % 256), kPort);
            ASSERT_EQ(reply.AH, 0x60);
            written.push_back(static_cast<uint8_t>(written.size() % 256));
            ASSERT_LE(state->OutputAreas[kPort].PendingCount, 241);
        }
    }

    // Everything written so far, once each, in order: sent, then held.
    void ExpectNothingLostOrRepeated() {
        std::vector<uint8_t> all = Sent(kPort);
        std::vector<uint8_t> held = Held(kPort);
        all.insert(all.end(), held.begin(), held.end());
        EXPECT_EQ(all, written);
    }

    std::vector<uint8_t> written;
};

TEST_F(HeldOutputTest, WhatAShortBlockWriteLeavesGoesOutFirstNextTime) {
    sim->Ports[kPort].BlockWriteLimit = 100;
    Write(242);  // the 242nd request flushes: 100 taken, 141 kept
    EXPECT_EQ(Sent(kPort).size(), 100u);
    EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 142);
    EXPECT_EQ(state->OutputAreas[kPort].IdlePolls, 0);
    ExpectNothingLostOrRepeated();

    SimFossilClearLog(*sim);
    state->PortTable[kPort].DataWaiting = 0xFF;
    Call(0x0000, kPort);
    ASSERT_EQ(sim->LogCount, 1);
    EXPECT_EQ(sim->Log[0].Before.CX, 142) << "the kept characters lead the next block write";
    ExpectNothingLostOrRepeated();
}

TEST_F(HeldOutputTest, ADriverThatTakesNothingMakesTheFlushWaitForRoomInstead) {
    sim->Ports[kPort].BlockWriteLimit = 0;
    Write(241);
    SimFossilClearLog(*sim);
    Write(1);
    // The block write takes nothing, so the oldest goes with the driver's
    // waiting transmit and the new character still fits.
    ASSERT_EQ(sim->LogCount, 2);
    EXPECT_EQ(sim->Log[0].Before.AX, 0x1900);
    EXPECT_EQ(sim->Log[0].Before.CX, 241);
    EXPECT_EQ(sim->Log[1].Before.AX, 0x0100);
    EXPECT_EQ(sim->Log[1].Before.DX, kPort);
    EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 241);
    ExpectNothingLostOrRepeated();

    Write(2000);  // far more than the buffer and the driver's own buffer hold
    ExpectNothingLostOrRepeated();
}

TEST_F(HeldOutputTest, VaryingShortfallsNeverLoseOrRepeatACharacter) {
    const uint16_t limits[] = {0, 1, 7, 240, 0, 241, 3, 0xFFFF};
    for (unsigned round = 0; round < 40; ++round) {
        sim->Ports[kPort].BlockWriteLimit = limits[round % 8];
        Write(37 + round * 11 % 200);
        if (round % 3 == 0) state->PortTable[kPort].DataWaiting = 0xFF;
        if (round % 5 == 0) Call(0x0300, kPort);
        sim->Ports[kPort].Output.Count = 0;  // the line takes the driver's buffer now and then
    }
    ExpectNothingLostOrRepeated();
}

TEST_F(HeldOutputTest, ADriverClaimingMoreThanItWasOfferedEmptiesOnlyWhatWasHeld) {
    EditLowerAnswers([](const RegisterFrame& request, RegisterFrame& answer) {
        if (request.AH == 0x19) answer.AX = 0xFFFF;
    });
    Write(10);
    state->PortTable[kPort].DataWaiting = 0xFF;
    Call(0x0000, kPort);
    EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 0);
    state->PortTable[kPort].DataWaiting = 0x00;
    Write(3);
    EXPECT_EQ(Held(kPort), (std::vector<uint8_t>{10, 11, 12}));
}

TEST_F(HeldOutputTest, PurgesDiscardOnlyTheDriversOutputNeverTheHeldCharacters) {
    for (uint16_t purge : {0x0900, 0x1100}) {
        SetUp();
        written.clear();
        Write(10);
        sim->Ports[kPort].Output.Count = 5;  // the driver has some of its own
        Call(purge, kPort);
        EXPECT_EQ(sim->Ports[kPort].Output.Count, 0) << std::hex << purge;
        EXPECT_EQ(Held(kPort), written);
        state->PortTable[kPort].DataWaiting = 0xFF;
        Call(0x0000, kPort);
        EXPECT_EQ(Sent(kPort), written) << "the 10 still go out with the next flush";
    }
}

}  // namespace
