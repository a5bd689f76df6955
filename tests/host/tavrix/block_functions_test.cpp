// FOSSIL functions 0Bh to 1Ah, 7Eh and 7Fh over the DigiBoard driver.
#include <cstring>

#include "tests/host/tavrix/tavrix_fixture.h"

namespace {

class BlockFunctionsTest : public TavrixTest {
public:
    static constexpr FarPtr kBuffer{0x0100, 0x2000};

    void SetUp() override {
        TavrixTest::SetUp();
        SwitchToFossil(5);
    }

    RegisterFrame BufferFrame(uint16_t ax, uint16_t cx) const {
        RegisterFrame frame = Frame(ax, 5, 0xB1B1, cx);
        frame.ES = kBuffer.Segment;
        frame.DI = kBuffer.Offset;
        return frame;
    }
};

TEST_F(BlockFunctionsTest, TransmitNoWaitSendsWhenThereIsRoom) {
    RegisterFrame request = Frame(0x0B41, 0x0205);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Before, AsLowerCallSees(Frame(0x1241, 0x0205)));
    RegisterFrame send = AfterLowerCall(calls[0].After, request);
    send.AX = 0x0141;
    send.DX = 0x0005;
    EXPECT_EQ(calls[1].Before, AsLowerCallSees(send));
    // Only AX answers: the caller's DX comes back, not the channel.
    RegisterFrame expected = request;
    expected.AX = 0x0001;
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 5), "A");
}

TEST_F(BlockFunctionsTest, TransmitNoWaitRefusesWithAFullBuffer) {
    ASSERT_TRUE(SimDigiBoardSetBufferSizes(*sim, 5, 256, 2));
    QueueForSending(5, "xy");
    RegisterFrame request = Frame(0x0B41, 0x0005);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u) << "no send";
    EXPECT_EQ(calls[0].Before.AX, 0x1241);
    RegisterFrame expected = request;
    expected.AX = 0x0000;
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 5), "xy");
}

TEST_F(BlockFunctionsTest, LookAheadLeavesTheCharacterWaiting) {
    RegisterFrame request = Frame(0x0C00, 0x0005);
    RegisterFrame reply = Call(request);
    ASSERT_EQ(LowerAX(), std::vector<uint16_t>({0x0A00})) << "nothing waits: no look";
    RegisterFrame expected = request;
    expected.AX = 0xFFFF;
    EXPECT_EQ(reply, expected);

    SimDigiBoardArriveText(*sim, 5, "AB");
    request = Frame(0x0C00, 0x0005);
    SimDigiBoardClearLog(*sim);
    reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Before, AsLowerCallSees(Frame(0x0A00, 0x0005)));
    RegisterFrame look = AfterLowerCall(calls[0].After, request);
    look.AX = 0x1402;  // AL as the count came back
    EXPECT_EQ(calls[1].Before, AsLowerCallSees(look));
    expected = request;
    expected.AX = 0x0041;
    EXPECT_EQ(reply, expected);

    EXPECT_EQ(Call(Frame(0x0200, 5)).AX, 0x0041) << "still there for the read";
}

TEST_F(BlockFunctionsTest, ServicesNotOfferedAreRefused) {
    for (uint16_t ax : {0x0D00, 0x0E00, 0x1600, 0x1601, 0x7E00, 0x7F00}) {
        RegisterFrame request = Frame(ax, 5);
        RegisterFrame expected = request;
        expected.AX = 0xFFFF;
        EXPECT_EQ(Call(request), expected) << std::hex << ax;
        EXPECT_EQ(ended, RequestEnd::Reply);
    }
    EXPECT_TRUE(LowerCalls().empty());
}

TEST_F(BlockFunctionsTest, ScreenWatchdogAndRebootFunctionsDoNothing) {
    for (uint16_t ax : {0x1001, 0x1100, 0x1200, 0x1341, 0x1401, 0x1541, 0x1700, 0x1701}) {
        RegisterFrame request = Frame(ax, 5);
        EXPECT_EQ(Call(request), request) << std::hex << ax;
    }
    EXPECT_TRUE(LowerCalls().empty());
}

TEST_F(BlockFunctionsTest, FlowControlBitsBecomeTheDriversOwn) {
    const struct {
        uint8_t Fossil, Bh, Bl;
    } cases[] = {{0x0B, 0x03, 0x12}, {0xF0, 0x00, 0x00}, {0x02, 0x00, 0x12}, {0x01, 0x01, 0x00},
                 {0x08, 0x02, 0x00}, {0xFF, 0x03, 0x12}, {0x04, 0x00, 0x00}};
    for (const auto& c : cases) {
        RegisterFrame request = Frame(static_cast<uint16_t>(0x0F00 | c.Fossil), 5, 0xFFFF);
        RegisterFrame reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::Reply);
        std::vector<SimDigiCall> calls = LowerCalls();
        ASSERT_EQ(calls.size(), 1u);
        RegisterFrame expected = AsLowerCallSees(request);
        expected.AH = 0x1E;
        expected.BH = c.Bh;
        expected.BL = c.Bl;
        EXPECT_EQ(calls[0].Before, expected) << std::hex << int{c.Fossil};
        EXPECT_EQ(reply, request) << "no register answers, BX included";
        EXPECT_EQ(sim->Ports[5].SoftwareFlow, c.Bh);
        EXPECT_EQ(sim->Ports[5].HardwareFlow, c.Bl);
        SimDigiBoardClearLog(*sim);
    }
}

TEST_F(BlockFunctionsTest, ReadBlockAsksOnlyForWhatWaits) {
    const struct {
        uint16_t Wanted, Waiting, Asked;
    } cases[] = {{100, 10, 10}, {5, 10, 5}, {10, 10, 10}, {100, 0, 0}, {0, 3, 0}, {0xFFFF, 7, 7}};
    for (const auto& c : cases) {
        std::memset(SimAt(kBuffer), 0xEE, 128);
        SimDigiBoardArriveText(*sim, 5, std::string(c.Waiting, 'r'));
        SimDigiBoardClearLog(*sim);
        RegisterFrame request = BufferFrame(0x1866, c.Wanted);
        RegisterFrame reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::Reply);
        std::vector<SimDigiCall> calls = LowerCalls();
        ASSERT_EQ(calls.size(), 2u);
        RegisterFrame count = AsLowerCallSees(request);
        count.AH = 0x0A;
        count.BX = kBuffer.Offset;
        EXPECT_EQ(calls[0].Before, count) << c.Wanted;
        RegisterFrame read = AfterLowerCall(calls[0].After, request);
        read.AH = 0x0F;
        read.CX = c.Asked;
        EXPECT_EQ(calls[1].Before, AsLowerCallSees(read)) << c.Wanted;
        // The count in AX; CX and ES:DI as the caller passed them.
        RegisterFrame expected = request;
        expected.AX = c.Asked;
        EXPECT_EQ(reply, expected) << c.Wanted;
        for (uint16_t i = 0; i < 128; ++i) {
            ASSERT_EQ(SimAt(kBuffer)[i], i < c.Asked ? 'r' : 0xEE) << c.Wanted << " " << i;
        }
        Call(Frame(0x0A00, 5));  // leave nothing for the next case
        SimDigiBoardClearLog(*sim);
    }
}

TEST_F(BlockFunctionsTest, WriteBlockIsTheDriversBlockWrite) {
    std::memcpy(SimAt(FarPtr{0x0100, 0x2000}), "hello", 5);
    RegisterFrame request = BufferFrame(0x1900, 300);
    RegisterFrame reply = Call(request);
    EXPECT_EQ(ended, RequestEnd::Reply);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u);
    RegisterFrame expected = AsLowerCallSees(request);
    expected.AH = 0x0E;
    expected.BX = 0x0100;
    EXPECT_EQ(calls[0].Before, expected);
    expected = request;
    expected.AX = 256;  // what the driver took of it; BX back as passed
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 5).substr(0, 5), "hello");
}

TEST_F(BlockFunctionsTest, OnlyTheStartOfABreakReachesTheDriver) {
    RegisterFrame start = Frame(0x1A01, 5);
    RegisterFrame reply = Call(start);
    EXPECT_EQ(ended, RequestEnd::Reply);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Before, AsLowerCallSees(Frame(0x0700, 5)));
    EXPECT_EQ(reply, start) << "no register answers";
    EXPECT_EQ(sim->Ports[5].BreaksSent, 1);

    SimDigiBoardClearLog(*sim);
    for (uint16_t ax : {0x1A00, 0x1A02, 0x1AFF}) {
        RegisterFrame request = Frame(ax, 5);
        EXPECT_EQ(Call(request), request) << std::hex << ax;
    }
    EXPECT_TRUE(LowerCalls().empty());
}

}  // namespace
