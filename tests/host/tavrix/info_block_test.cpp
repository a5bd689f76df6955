// FOSSIL function 1Bh: the information block from five questions to the
// DigiBoard driver.
#include <cstring>

#include "tests/host/tavrix/tavrix_fixture.h"

namespace {

class InfoBlockTest : public TavrixTest {
public:
    static constexpr FarPtr kBuffer{0x0010, 0x2000};
    static constexpr uint8_t kUntouched = 0xEE;

    void SetUp() override {
        TavrixTest::SetUp();
        SwitchToFossil(3);
        std::memset(SimAt(FarPtr{0, kBuffer.Segment}), kUntouched, 256);
    }

    RegisterFrame InfoRequest(uint16_t room) const {
        RegisterFrame frame = Frame(0x1B00, 3, 0xB1B1, room);
        frame.ES = kBuffer.Segment;
        frame.DI = kBuffer.Offset;
        return frame;
    }

    std::vector<uint8_t> Buffer(uint16_t count) const {
        const uint8_t* first = SimAt(kBuffer);
        return std::vector<uint8_t>(first, first + count);
    }
};

TEST_F(InfoBlockTest, TheBlockDescribesThePortAndTheDriver) {
    ASSERT_TRUE(SimDigiBoardSetBufferSizes(*sim, 3, 1024, 512));
    SimDigiBoardArriveText(*sim, 3, std::string(24, 'r'));
    QueueForSending(3, std::string(12, 't'));
    sim->Ports[3].BaudCode = 0x07;

    RegisterFrame reply = Call(InfoRequest(19));
    EXPECT_EQ(reply.AX, 0x0013);
    const std::vector<uint8_t> expected = {
        0x13, 0x00, 0x05, 0x16,  // size, FOSSIL and driver revision
        0x6F, 0x03, 0x00, 0x10,  // the identification text at 1000:036F
        0x00, 0x04, 0xE8, 0x03,  // receive: 1024 bytes, 1000 free
        0x00, 0x02, 0xF4, 0x01,  // transmit: 512 bytes, 500 free
        0x50, 0x19, 0xE0,        // 80 by 25, 9600 baud
    };
    EXPECT_EQ(Buffer(19), expected);
    EXPECT_EQ(SimAt(kBuffer)[19], kUntouched);
    EXPECT_EQ(SimAt(kBuffer)[-1], kUntouched);
    EXPECT_STREQ(reinterpret_cast<const char*>(SimAt(FarPtr{0x036F, 0x1000})), "Tavrix");
    EXPECT_EQ(FarPtr({0x036F, 0x1000}), FarAddressOf(state->Identification));
}

TEST_F(InfoBlockTest, TheFiveQuestionsFollowOneAnother) {
    RegisterFrame request = InfoRequest(19);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 5u);
    const uint16_t asked[] = {0x1B00, 0x1200, 0x1B01, 0x0A00, 0x0C00};
    for (size_t i = 0; i < 5; ++i) {
        RegisterFrame seen = i == 0 ? request : AfterLowerCall(calls[i - 1].After, request);
        if (i == 4) {
            seen.AH = 0x0C;  // AL as the count came back
        } else {
            seen.AX = asked[i];
        }
        EXPECT_EQ(calls[i].Before, AsLowerCallSees(seen)) << i;
    }
    RegisterFrame expected = request;
    expected.AX = 0x0013;
    EXPECT_EQ(reply, expected) << "the count in AX, every other register as passed";
}

TEST_F(InfoBlockTest, NoMoreThanTheCallersRoomIsWritten) {
    const std::vector<uint8_t> whole = [this] {
        Call(InfoRequest(19));
        return Buffer(19);
    }();
    for (uint16_t room : {0, 1, 8, 18, 19, 20, 100, 0xFFFF}) {
        std::memset(SimAt(FarPtr{0, kBuffer.Segment}), kUntouched, 256);
        SimDigiBoardClearLog(*sim);
        RegisterFrame reply = Call(InfoRequest(room));
        uint16_t written = room < 19 ? room : 19;
        EXPECT_EQ(reply.AX, written) << room;
        EXPECT_EQ(LowerCalls().size(), 5u) << room;
        for (uint16_t i = 0; i < 64; ++i) {
            ASSERT_EQ(SimAt(kBuffer)[i], i < written ? whole[i] : kUntouched) << room << " " << i;
        }
        ASSERT_EQ(SimAt(kBuffer)[-1], kUntouched);
    }
}

TEST_F(InfoBlockTest, TheBaudCodeBecomesBitsSevenToFive) {
    const struct {
        uint8_t Code, Bits;
    } cases[] = {{0x02, 0x40}, {0x05, 0xA0}, {0x07, 0xE0}, {0x08, 0x00}, {0x09, 0x20}, {0x0A, 0x40}};
    for (const auto& c : cases) {
        sim->Ports[3].BaudCode = c.Code;
        Call(InfoRequest(19));
        EXPECT_EQ(SimAt(kBuffer)[0x12], c.Bits) << int{c.Code};
    }
}

TEST_F(InfoBlockTest, ReceiveFreeWrapsWhenTheDriverCountsMoreThanItsSize) {
    EditLowerAnswers([](const RegisterFrame& request, RegisterFrame& answer) {
        if (request.AX == 0x1B01) answer.BX = 0x0010;
        if (request.AX == 0x0A00) answer.AX = 0x0020;
    });
    Call(InfoRequest(19));
    EXPECT_EQ(FarReadWord(FarAdvance(kBuffer, 0x0A)), 0xFFF0);
}

}  // namespace
