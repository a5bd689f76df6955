// Ports that PORTS=n gave no output area: the control call keeps them in
// FOSSIL mode, and nothing reads or writes the areas that were not kept.
#include <cstring>

#include "tests/host/xirvat/xirvat_fixture.h"
#include "xirvat/control_call.h"
#include "xirvat/tick_flush.h"

namespace {

class AreaPortsTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        state->PortsWithoutArea = kPortCount - 3;  // PORTS=3
        // What lies beyond the kept areas belongs to whatever DOS put there.
        std::memset(&state->OutputAreas[3], 0xEE, sizeof(PortOutputArea) * (kPortCount - 3));
    }
};

TEST_F(AreaPortsTest, DigiBoardModeOnlyWhereThereIsAnArea) {
    struct Case {
        uint16_t Port;
        uint8_t Command;
        bool Refused;
        uint8_t Mode;  // the port's FossilMode afterwards
    };
    const Case cases[] = {
        {0, 0x00, false, 0x00}, {2, 0x00, false, 0x00}, {2, 0x02, false, 0x00}, {3, 0x00, true, 0x01},
        {3, 0x02, true, 0x01},  {24, 0x00, true, 0x01}, {3, 0x01, false, 0x01}, {3, 0x03, false, 0x01},
        {3, 0x04, false, 0x01}, {24, 0xFF, false, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.Port << ", BL = " << int{c.Command});
        SetUp();
        std::vector<uint8_t> recordBefore(reinterpret_cast<const uint8_t*>(&state->PortTable[c.Port]),
                                          reinterpret_cast<const uint8_t*>(&state->PortTable[c.Port] + 1));
        RegisterFrame request = Frame(kControlCallAX, c.Port, static_cast<uint16_t>(0x4700 | c.Command));
        RegisterFrame reply = Call(request);
        if (c.Refused) {
            RegisterFrame expected = request;
            expected.AX = 0xFFFF;
            EXPECT_EQ(reply, expected);
            std::vector<uint8_t> recordAfter(reinterpret_cast<const uint8_t*>(&state->PortTable[c.Port]),
                                             reinterpret_cast<const uint8_t*>(&state->PortTable[c.Port] + 1));
            EXPECT_EQ(recordAfter, recordBefore);
        } else {
            EXPECT_EQ(reply.AX, 0xAA55);
            EXPECT_EQ(reply.BX, c.Port * sizeof(PortControlRecord));
        }
        EXPECT_EQ(state->PortTable[c.Port].FossilMode, c.Mode);
        EXPECT_TRUE(FossilCalls().empty()) << "nothing held beyond the kept areas is ever sent";
        EXPECT_EQ(state->OutputAreas[3].PendingCount, 0xEEEE);
        EXPECT_EQ(state->OutputAreas[24].PendingCount, 0xEEEE);
    }
}

// With every port in DigiBoard mode that may be, and characters held on
// port 2, the ticks send port 2's and touch no byte past its area.
TEST_F(AreaPortsTest, TicksLookOnlyAtTheKeptAreas) {
    for (uint16_t port = 0; port < 3; ++port) SwitchToDigiBoard(port);
    Call(0x0141, 2);
    Call(0x0142, 2);
    std::vector<uint8_t> beyond(reinterpret_cast<const uint8_t*>(&state->OutputAreas[3]),
                                reinterpret_cast<const uint8_t*>(&state->OutputAreas[kPortCount]));
    ServeTimerTick(*state);
    ServeTimerTick(*state);
    EXPECT_EQ(Sent(2), (std::vector<uint8_t>{'A', 'B'}));
    EXPECT_EQ(FossilCalls(), std::vector<uint16_t>{0x1900});
    for (unsigned port = 3; port < kPortCount; ++port) EXPECT_EQ(state->HeldAtLastTick[port], 0) << port;
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&state->OutputAreas[3]),
                                   reinterpret_cast<const uint8_t*>(&state->OutputAreas[kPortCount])),
              beyond);
}

}  // namespace
