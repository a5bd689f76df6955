// Held characters leave at the second timer tick that finds them held,
// and before a port leaves DigiBoard mode.
#include "tests/host/xirvat/xirvat_fixture.h"
#include "xirvat/tick_flush.h"

namespace {

constexpr uint16_t kPort = 3;
constexpr FarPtr kCountingPassThrough{0x0400, 0x1000};

class TickFlushTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        state->PassThroughTarget = state->LowerDriver;
        state->CountingPassThrough = kCountingPassThrough;
        WrapLowerDriver([this](RegisterFrame& frame, const Serving& serve) {
            depthInDriver.push_back(uint8_t{state->RequestDepth});
            serve(frame);
        });
        SwitchToDigiBoard(kPort);
    }

    void Write(uint16_t port, const std::string& text) {
        for (char c : text) Call(static_cast<uint16_t>(0x0100 | static_cast<uint8_t>(c)), port);
    }

    void Tick() { ServeTimerTick(*state); }

    std::string SentText(uint16_t port) const {
        std::vector<uint8_t> bytes = Sent(port);
        return std::string(bytes.begin(), bytes.end());
    }

    std::vector<uint8_t> depthInDriver;
};

TEST_F(TickFlushTest, HeldCharactersLeaveAtTheSecondTickWithoutWrites) {
    for (unsigned count : {1u, 100u, 240u, 241u}) {
        SCOPED_TRACE(count);
        std::string text(count, 'a');
        for (unsigned i = 0; i < count; ++i) text[i] = static_cast<char>('a' + i % 26);
        accepted.clear();
        SimFossilClearLog(*sim);
        sim->Ports[kPort].Output.Count = 0;  // the line took the last round's
        Write(kPort, text);
        ASSERT_EQ(sim->LogCount, 0) << "the flush rule holds them";

        Tick();  // the tick that sees the new count
        EXPECT_EQ(sim->LogCount, 0);
        Tick();
        ASSERT_EQ(sim->LogCount, 1);
        EXPECT_EQ(sim->Log[0].Before.AX, 0x1900);
        EXPECT_EQ(sim->Log[0].Before.CX, count);
        EXPECT_EQ(sim->Log[0].Before.DX, kPort);
        EXPECT_EQ(SentText(kPort), text);
        EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 0);
        EXPECT_EQ(state->OutputAreas[kPort].IdlePolls, 0);
        EXPECT_EQ(state->RequestDepth, 0);
        EXPECT_EQ(depthInDriver.back(), 1) << "requests nested in the block write see one in progress";

        Tick();
        Tick();
        EXPECT_EQ(sim->LogCount, 1) << "nothing held, nothing called";
    }
}

TEST_F(TickFlushTest, NoCharacterWaitsMoreThanTwoTicksWhileTheProgramWritesSlowly) {
    // One character a tick, no polls: each one leaves at the second tick
    // that finds it held, not once the program stops.
    std::string sent;
    for (char c : std::string("slow typist")) {
        Write(kPort, std::string(1, c));
        Tick();
        Tick();
        sent += c;
        EXPECT_EQ(SentText(kPort), sent);
    }
    // Characters written between two ticks go together at the second.
    Write(kPort, "ab");
    Tick();
    Write(kPort, "c");
    EXPECT_EQ(SentText(kPort), sent);
    Tick();
    EXPECT_EQ(SentText(kPort), sent + "abc");
}

TEST_F(TickFlushTest, WhatTheDriverDoesNotTakeGoesAtTheFollowingTicks) {
    sim->Ports[kPort].BlockWriteLimit = 4;
    Write(kPort, "0123456789");
    Tick();
    Tick();
    EXPECT_EQ(SentText(kPort), "0123");
    EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 6);
    Tick();
    EXPECT_EQ(SentText(kPort), "01234567");
    Tick();
    EXPECT_EQ(SentText(kPort), "0123456789");
    EXPECT_EQ(state->OutputAreas[kPort].PendingCount, 0);
}

TEST_F(TickFlushTest, EachPortHasItsOwnTime) {
    constexpr uint16_t kOther = 24;
    SwitchToDigiBoard(kOther);
    Write(kPort, "early");
    Tick();
    Write(kOther, "late");
    Tick();
    EXPECT_EQ(SentText(kPort), "early");
    EXPECT_EQ(SentText(kOther), "");
    Tick();
    EXPECT_EQ(SentText(kOther), "late");
    for (unsigned port = 0; port < kPortCount; ++port) {
        if (port != kPort && port != kOther) {
            EXPECT_EQ(Sent(port).size(), 0u) << port;
        }
    }
}

TEST_F(TickFlushTest, LeavingDigiBoardModeSendsWhatThePortHoldsFirst) {
    for (uint8_t command : {0x01, 0x03}) {
        SCOPED_TRACE(command);
        SwitchToDigiBoard(kPort);
        accepted.clear();
        SimFossilClearLog(*sim);
        Write(kPort, "bye");
        RegisterFrame reply = Call(Frame(kControlCallAX, kPort, command));
        EXPECT_EQ(reply.AX, 0xAA55);
        EXPECT_EQ(state->PortTable[kPort].FossilMode, 0x01);
        ASSERT_EQ(sim->LogCount, 1);
        EXPECT_EQ(sim->Log[0].Before.AX, 0x1900);
        EXPECT_EQ(SentText(kPort), "bye");
        EXPECT_EQ(state->RequestDepth, 0);
        // The FOSSIL-mode calls that follow reach the driver after them.
        Call(0x0121, kPort);
        EXPECT_EQ(SentText(kPort), "bye!");
    }
}

TEST_F(TickFlushTest, ControlCallsThatKeepOrEnterDigiBoardModeSendNothing) {
    Write(kPort, "xy");
    for (uint8_t command : {0x00, 0x02, 0x07}) Call(Frame(kControlCallAX, kPort, command));
    EXPECT_EQ(sim->LogCount, 0);
    EXPECT_EQ(Held(kPort), (std::vector<uint8_t>{'x', 'y'}));
}

TEST_F(TickFlushTest, AControlCallWhileTheDriverIsBusyLeavesTheCharactersToTheTick) {
    struct Busy {
        const char* Name;
        uint8_t RequestDepth, PassThroughsInside;
    };
    for (const Busy& busy : {Busy{"inside a request", 1, 0}, Busy{"a pass-through in the driver", 0, 1}}) {
        SCOPED_TRACE(busy.Name);
        SwitchToDigiBoard(kPort);
        SimFossilClearLog(*sim);
        Write(kPort, "late");
        state->RequestDepth = busy.RequestDepth;
        state->PassThroughsInside = busy.PassThroughsInside;
        Call(Frame(kControlCallAX, kPort, 0x01));
        EXPECT_EQ(state->PortTable[kPort].FossilMode, 0x01);
        EXPECT_EQ(sim->LogCount, 0);
        state->RequestDepth = 0;
        state->PassThroughsInside = 0;
        // In FOSSIL mode the port still loses nothing.
        Tick();
        Tick();
        ASSERT_EQ(sim->LogCount, 1);
        EXPECT_EQ(sim->Log[0].Before.CX, 4);
    }
}

TEST_F(TickFlushTest, FromTheFirstControlCallPassThroughsAreCounted) {
    XirvatTest::SetUp();  // as installed: no control call yet
    state->PassThroughTarget = state->LowerDriver;
    state->CountingPassThrough = kCountingPassThrough;
    Call(0x0300, 0);
    EXPECT_EQ(state->PassThroughTarget, kFossilEntry);
    Call(Frame(kControlCallAX, 5, 0x07));  // changes nothing else
    EXPECT_EQ(state->PassThroughTarget, kCountingPassThrough);
    Call(Frame(kControlCallAX, 0x0102, 0x00));  // refused: no such port
    EXPECT_EQ(state->PassThroughTarget, kCountingPassThrough);
}

}  // namespace
