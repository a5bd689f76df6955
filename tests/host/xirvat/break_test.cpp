// Function 07h holds the break for ten full tick periods, by the BIOS count.
#include "tests/host/xirvat/xirvat_fixture.h"
#include "common/bios_ticks.h"

namespace {

constexpr FarPtr kTickCount{0x006C, 0x0040};

class BreakTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        SwitchToDigiBoard(3);
        WrapLowerDriver([this](RegisterFrame& frame, const Serving& serve) {
            ticksAtCall.push_back(FarReadDword(kTickCount));
            if (frame.AX == 0x1A01 && midnightDuringBreak) SimSetTickCount(0);
            serve(frame);
        });
    }
    std::vector<uint32_t> ticksAtCall;
    bool midnightDuringBreak = false;
};

TEST_F(BreakTest, TheBreakEndsAtTheEleventhTickAfterTheStart) {
    SimSetTickCount(1000);
    Call(0x0700, 3);
    EXPECT_EQ(state->BreakStartTicks, 1000u) << "read before the start call";
    EXPECT_EQ(FossilCalls(), (std::vector<uint16_t>{0x1A01, 0x1A00}));
    EXPECT_EQ(ticksAtCall[0], 1001u);
    EXPECT_EQ(SimTickReads(), 12u) << "the start, then 1001 to 1011 read one by one";
    EXPECT_GT(ticksAtCall[1], 1011u);
    EXPECT_EQ(sim->Ports[3].BreaksStarted, 1);
    EXPECT_FALSE(sim->Ports[3].BreakOn);
}

TEST_F(BreakTest, TheWaitEndsWhenTheCountStartsAgainAtMidnight) {
    SimSetTickCount(0x001800AF);  // 23:59:59.9
    midnightDuringBreak = true;
    Call(0x0700, 3);
    EXPECT_EQ(FossilCalls(), (std::vector<uint16_t>{0x1A01, 0x1A00}));
    EXPECT_EQ(SimTickReads(), 1u) << "the first count after midnight ends it";
    EXPECT_FALSE(sim->Ports[3].BreakOn);
}

// A timer that stops (its interrupt masked) cannot hold the break, and
// the caller, for ever: the wait ends once the count has stood still for
// the bound, and one that moved now and then counts from its last move.
TEST_F(BreakTest, TheWaitEndsWhenTheCountStandsStill) {
    SimSetTickCount(5000);
    SimSetTickStep(0);
    Call(0x0700, 3);
    EXPECT_EQ(FossilCalls(), (std::vector<uint16_t>{0x1A01, 0x1A00}));
    EXPECT_EQ(SimTickReads(), 1u + kStillTickChecks) << "the start, then the bound of looks";
    EXPECT_FALSE(sim->Ports[3].BreakOn);
}

}  // namespace
