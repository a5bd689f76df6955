// When held characters go to the FOSSIL driver, and how.
#include "tests/host/xirvat/xirvat_fixture.h"

namespace {

constexpr uint16_t kPort = 3;

class FlushRuleTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        SwitchToDigiBoard(kPort);
    }

    void Write(unsigned count, uint8_t first = 0) {
        for (unsigned i = 0; i < count; ++i) Call(static_cast<uint16_t>(0x0100 | static_cast<uint8_t>(first + i)), kPort);
    }

    static std::vector<uint8_t> Bytes(unsigned count, uint8_t first = 0) {
        std::vector<uint8_t> bytes;
        for (unsigned i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(first + i));
        return bytes;
    }

    PortOutputArea& Area() { return state->OutputAreas[kPort]; }
};

TEST_F(FlushRuleTest, MoreThan240HeldGoOutInOneBlockWriteBeforeTheNextRequest) {
    for (uint16_t next : {0x01FF, 0x0300, 0x0E00, 0x0000}) {
        SetUp();
        Write(241);
        EXPECT_TRUE(FossilCalls().empty());
        EXPECT_EQ(Area().PendingCount, 241);

        Call(next, kPort);
        ASSERT_GE(sim->LogCount, 1) << std::hex << next;
        const RegisterFrame& write = sim->Log[0].Before;
        EXPECT_EQ(write.AX, 0x1900);
        EXPECT_EQ(write.CX, 241);
        EXPECT_EQ(write.DX, kPort);
        EXPECT_EQ((FarPtr{write.DI, write.ES}), FarAddressOf(Area().OutBuffer));
        EXPECT_EQ(Sent(kPort), Bytes(241));
        EXPECT_EQ(Area().IdlePolls, next == 0x0300 ? 1 : 0);
        EXPECT_EQ(Held(kPort), next == 0x01FF ? std::vector<uint8_t>{0xFF} : std::vector<uint8_t>{})
            << "then the request is carried out";
    }
}

TEST_F(FlushRuleTest, FortyOneIdlePollsWithCharactersHeldFlushOnTheNextRequest) {
    Write(5);
    for (int i = 0; i < 41; ++i) Call(0x0300, kPort);
    EXPECT_EQ(FossilCalls(), std::vector<uint16_t>(41, 0x0300));
    EXPECT_EQ(Area().IdlePolls, 41);
    SimFossilClearLog(*sim);
    Call(0x0600, kPort);  // any function
    EXPECT_EQ(FossilCalls(), std::vector<uint16_t>{0x1900});
    EXPECT_EQ(Sent(kPort), Bytes(5));
    EXPECT_EQ(Area().IdlePolls, 0);
    EXPECT_EQ(Area().PendingCount, 0);
}

TEST_F(FlushRuleTest, PollsCountedBeforeAnythingWasHeldCountToo) {
    Area().IdlePolls = 1000;
    Write(1, 'a');
    EXPECT_EQ(Area().IdlePolls, 999);
    EXPECT_TRUE(FossilCalls().empty());
    Call(0x0000, kPort);
    EXPECT_EQ(Sent(kPort), std::vector<uint8_t>{'a'});
}

TEST_F(FlushRuleTest, DataWaitingFlushesOnEveryRequestEvenWithNothingHeld) {
    // The write names the port's own area, also at either end of the table.
    for (uint16_t port : {kPort, uint16_t{0}, uint16_t{kHighestPort}}) {
        SwitchToDigiBoard(port);
        SimFossilArriveText(*sim, port, "xyz");
        Call(0x0300, port);  // sees the data
        ASSERT_EQ(state->PortTable[port].DataWaiting, 0xFF);
        for (uint16_t ax : {0x0000, 0x0C00, 0x2000, 0x0300, 0x0141}) {
            SimFossilClearLog(*sim);
            Call(ax, port);
            ASSERT_GE(sim->LogCount, 1) << std::hex << ax;
            const RegisterFrame& write = sim->Log[0].Before;
            EXPECT_EQ(write.AX, 0x1900) << std::hex << ax;
            EXPECT_EQ(write.CX, 0);
            EXPECT_EQ(write.DX, port);
            EXPECT_EQ((FarPtr{write.DI, write.ES}), FarAddressOf(state->OutputAreas[port].OutBuffer)) << port;
        }
        EXPECT_EQ(Held(port), std::vector<uint8_t>{0x41}) << "the character came after the write";
    }
}

TEST_F(FlushRuleTest, EachConditionAloneIsEnoughAndNoneIsMetJustBelowItsLimit) {
    struct Case {
        uint16_t Pending, IdlePolls;
        uint8_t DataWaiting;
        bool Flush;
    };
    const Case cases[] = {
        {1, 41, 0x00, true},    {1, 40, 0x00, false},    {0, 41, 0x00, false}, {0, 0xFFFF, 0x00, false},
        {241, 0, 0x00, true},   {240, 0, 0x00, false},   {240, 40, 0x00, false}, {0, 0, 0x01, true},
        {0, 0, 0xFF, true},     {240, 41, 0xFF, true},
    };
    // The busiest functions are answered before the table: the rule is
    // the same for them.
    for (uint16_t ax : {0x0600, 0x0141, 0x0300}) {
        for (const Case& c : cases) {
            SimFossilClearLog(*sim);
            sim->Ports[kPort].Output.Count = 0;  // the line has taken what was sent
            Area().PendingCount = c.Pending;
            Area().IdlePolls = c.IdlePolls;
            state->PortTable[kPort].DataWaiting = c.DataWaiting;
            Call(ax, kPort);
            uint16_t pending = c.Flush ? 0 : c.Pending;
            uint16_t polls = c.Flush ? 0 : c.IdlePolls;
            unsigned calls = c.Flush ? 1 : 0;
            if (ax == 0x0141) {
                ++pending;
                if (polls > 0) --polls;
            } else if (ax == 0x0300) {
                ++polls;
                ++calls;
            }
            EXPECT_EQ(sim->LogCount, calls) << std::hex << ax << std::dec << ": " << c.Pending << " " << c.IdlePolls
                                            << " " << int{c.DataWaiting};
            if (c.Flush) {
                EXPECT_EQ(sim->Log[0].Before.AX, 0x1900);
            }
            EXPECT_EQ(Area().PendingCount, pending);
            EXPECT_EQ(Area().IdlePolls, polls);
        }
    }
}

TEST_F(FlushRuleTest, TheFlushUsesItsOwnFrameAndLeavesTheCallersAlone) {
    Write(3);
    state->PortTable[kPort].DataWaiting = 0xFF;
    RegisterFrame request = Frame(0x0600, kPort);
    EXPECT_EQ(Call(request), request);
    ASSERT_EQ(sim->LogCount, 1);
    RegisterFrame first = sim->Log[0].Before;
    EXPECT_EQ(first.BX, 0);  // nothing but AX, CX, DX, ES and DI is set
    EXPECT_EQ(first.SI, 0);
    EXPECT_EQ(first.BP, 0);
    EXPECT_EQ(first.DS, 0);
    EXPECT_EQ(state->FlushFrame.AX, 3) << "the driver's answer stays in the flush frame";

    SimFossilClearLog(*sim);
    state->FlushFrame.BX = 0x7777;  // as a driver might have left it
    Call(0x0600, kPort);
    EXPECT_EQ(sim->Log[0].Before.BX, 0x7777);
}

TEST_F(FlushRuleTest, HeldCharactersLeaveBeforeThePortGoesToFossilMode) {
    Write(5);
    Call(Frame(kControlCallAX, kPort, 0x0001));
    EXPECT_EQ(Held(kPort), Bytes(0));
    Area().IdlePolls = 100;
    state->PortTable[kPort].DataWaiting = 0xFF;
    Call(0x0300, kPort);
    Call(0x0141, kPort);
    EXPECT_EQ(Sent(kPort), (std::vector<uint8_t>{0, 1, 2, 3, 4, 0x41})) << "the FOSSIL caller's character after them";

    SwitchToDigiBoard(kPort);
    Call(0x0000, kPort);
    EXPECT_EQ(Sent(kPort), (std::vector<uint8_t>{0, 1, 2, 3, 4, 0x41})) << "nothing sent twice";
}

}  // namespace
