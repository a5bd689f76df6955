#include "chirrup/int14_fossil_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

namespace {

constexpr uint16_t kDataSegment = 0x1000;

// An INT 14h driver that records each pack as it came and answers with
// the test's reply.
class Int14FossilLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimClearInterruptHandlers();
        calls.clear();
        reply = nullptr;
        text = &SimPlaceData<Text>(kDataSegment);
        SimSetInterruptHandler(0x14, [this](RegisterFrame& r) {
            calls.push_back(r);
            if (reply) reply(r);
        });
    }

    static RegisterFrame Pack(uint16_t ax, uint16_t dx) {
        RegisterFrame pack{};
        pack.AX = ax;
        pack.DX = dx;
        return pack;
    }

    static void ExpectPack(const RegisterFrame& actual, const RegisterFrame& expected) {
        EXPECT_EQ(actual.AX, expected.AX);
        EXPECT_EQ(actual.BX, expected.BX);
        EXPECT_EQ(actual.CX, expected.CX);
        EXPECT_EQ(actual.DX, expected.DX);
        EXPECT_EQ(actual.BP, expected.BP);
        EXPECT_EQ(actual.SI, expected.SI);
        EXPECT_EQ(actual.DI, expected.DI);
        EXPECT_EQ(actual.DS, expected.DS);
        EXPECT_EQ(actual.ES, expected.ES);
        EXPECT_EQ(actual.Flags, expected.Flags);
    }

    Text* text = nullptr;  // in simulated memory, so the driver can reach it
    std::vector<RegisterFrame> calls;
    std::function<void(RegisterFrame&)> reply;
};

TEST_F(Int14FossilLinkTest, SendTextHandsTheWholeTextToAWriteBlock) {
    text->Append("Fossil\r\n");
    std::string seen;
    reply = [&](RegisterFrame& r) {
        seen.assign(reinterpret_cast<const char*>(SimAt(FarPtr{r.DI, r.ES})), r.CX);
        r.AX = r.CX;
    };
    Int14FossilLink(0xFFFF).SendText(*text);
    ASSERT_EQ(calls.size(), 1u);
    RegisterFrame expected = Pack(0x1900, 0xFFFF);
    expected.CX = 8;
    expected.ES = kDataSegment;
    expected.DI = static_cast<uint16_t>(offsetof(Text, Chars));
    ExpectPack(calls[0], expected);
    EXPECT_EQ(seen, "Fossil\r\n");
}

TEST_F(Int14FossilLinkTest, SendTextWritesWhatTheDriverDidNotTakeUntilItIsAllSent) {
    // A driver whose buffer takes 3, then nothing for a while (the carrier
    // is there), then the rest; the answers below are in call order.
    text->Append("Fossil\r\n");
    std::string line;
    std::vector<uint16_t> takes = {3, 0, 0x4000, 0, 0x4000, 5};
    size_t answer = 0;
    reply = [&](RegisterFrame& r) {
        if (r.AH == 0x03) {
            r.AX = takes[answer++] | 0x0080;  // carrier detect
            return;
        }
        uint16_t take = takes[answer++];
        if (take > r.CX) take = r.CX;
        line.append(reinterpret_cast<const char*>(SimAt(FarPtr{r.DI, r.ES})), take);
        r.AX = take;
    };
    Int14FossilLink(2).SendText(*text);
    EXPECT_EQ(line, "Fossil\r\n");
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].CX, 8);
    EXPECT_EQ(calls[1].CX, 5);
    EXPECT_EQ(calls[1].DI, calls[0].DI + 3);
    EXPECT_EQ(calls[2].AX, 0x0300) << "nothing taken: is the caller still there?";
    EXPECT_EQ(calls[5].CX, 5);
}

TEST_F(Int14FossilLinkTest, SendTextGivesUpWhenNothingIsTakenAndTheCarrierIsGone) {
    text->Append("Fossil\r\n");
    reply = [&](RegisterFrame& r) { r.AX = r.AH == 0x03 ? 0x6000 : 0; };
    Int14FossilLink(2).SendText(*text);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].AX, 0x1900);
    EXPECT_EQ(calls[1].AX, 0x0300);
}

TEST_F(Int14FossilLinkTest, SendCharTransmitsWithWait) {
    Int14FossilLink link(0);
    link.SendChar(0xE9);
    link.SendChar(0x00);
    ASSERT_EQ(calls.size(), 2u);
    ExpectPack(calls[0], Pack(0x01E9, 0));
    ExpectPack(calls[1], Pack(0x0100, 0));
}

TEST_F(Int14FossilLinkTest, ReceiveCharGivesAL) {
    reply = [](RegisterFrame& r) { r.AX = 0x8341; };
    EXPECT_EQ(Int14FossilLink(4).ReceiveChar(), 0x41);
    ASSERT_EQ(calls.size(), 1u);
    ExpectPack(calls[0], Pack(0x0200, 4));
}

TEST_F(Int14FossilLinkTest, ReadBlockOffersRoomFor255AndTakesTheCountFromAL) {
    struct Case {
        uint16_t ax;  // what the driver returns
        uint8_t length;
    } cases[] = {{0x0003, 3}, {0xFF03, 3}, {0x0000, 0}, {0x0100, 0}, {0x00FF, 255}};
    for (const Case& c : cases) {
        SetUp();
        text->Append("stale");
        reply = [&](RegisterFrame& r) {
            std::memset(SimAt(FarPtr{r.DI, r.ES}), 'x', r.CX);
            r.AX = c.ax;
        };
        Int14FossilLink(1).ReadBlock(*text);
        ASSERT_EQ(calls.size(), 1u);
        RegisterFrame expected = Pack(0x1800, 1);
        expected.CX = 255;
        expected.ES = kDataSegment;
        expected.DI = static_cast<uint16_t>(offsetof(Text, Chars));
        ExpectPack(calls[0], expected);
        EXPECT_EQ(text->Length, c.length) << std::hex << c.ax;
        EXPECT_EQ(std::string(text->Chars, text->Length), std::string(c.length, 'x'));
    }
}

TEST_F(Int14FossilLinkTest, CarrierIsBit7OfALAndNothingElse) {
    struct Case {
        uint16_t ax;
        bool carrier;
    } cases[] = {{0x0080, true}, {0x60FF, true}, {0x0088, true}, {0xFF7F, false}, {0x8000, false}, {0x0000, false}};
    for (const Case& c : cases) {
        SetUp();
        reply = [&](RegisterFrame& r) { r.AX = c.ax; };
        EXPECT_EQ(Int14FossilLink(2).CarrierPresent(), c.carrier) << std::hex << c.ax;
        ASSERT_EQ(calls.size(), 1u);
        ExpectPack(calls[0], Pack(0x0300, 2));
    }
}

TEST_F(Int14FossilLinkTest, RawCallPassesTheRegistersBothWays) {
    RegisterFrame pack{};
    pack.AX = 0x0601;
    pack.BX = 0x1111;
    pack.CX = 0x2222;
    pack.DX = 0x0003;
    pack.BP = 0x3333;
    pack.SI = 0x4444;
    pack.DI = 0x5555;
    pack.DS = 0x6666;
    pack.ES = 0x7777;
    pack.Flags = 0x0246;
    RegisterFrame answer = pack;
    answer.AX = 0x1D50;
    answer.BX = 0xBBBB;
    answer.Flags = 0x0203;
    reply = [&](RegisterFrame& r) { r = answer; };
    Int14FossilLink(9).Call(pack);  // the port in DX is the caller's
    ASSERT_EQ(calls.size(), 1u);
    RegisterFrame sent = answer;
    sent.AX = 0x0601;
    sent.BX = 0x1111;
    sent.Flags = 0x0246;
    ExpectPack(calls[0], sent);
    ExpectPack(pack, answer);
}

}  // namespace
