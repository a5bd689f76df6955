// Every DigiBoard-style function: the FOSSIL calls it makes, in order, and
// every register of the reply.
#include <functional>

#include "tests/host/xirvat/xirvat_fixture.h"

namespace {

constexpr uint16_t kPort = 3;
// FOSSIL status of an idle port with carrier: output empty and room to
// send (AH = 60h), carrier and the always-set bit (AL = 88h).
constexpr uint16_t kIdleStatus = 0x6088;
constexpr uint16_t kDataStatus = 0x6188;  // and received data waiting

struct FossilCall {
    uint16_t AX;
    uint16_t DX = kPort;
};

struct FunctionCase {
    const char* Name;
    RegisterFrame Request;
    std::function<void(SimFossil&)> Arrange;  // what the port has received
    std::vector<FossilCall> Calls;
    std::function<void(RegisterFrame&)> Reply;  // the changes to the request
    int DataWaiting;                            // -1: left as it was (5Ah)
};

RegisterFrame Request(uint16_t ax, uint16_t bx = 0xB1B1, uint16_t cx = 0xC1C1) {
    return XirvatTest::Frame(ax, kPort, bx, cx);
}

RegisterFrame WithFlags(RegisterFrame frame, uint16_t flags) {
    frame.Flags = flags;
    return frame;
}

void Received(SimFossil& sim, const char* bytes) { SimFossilArriveText(sim, kPort, bytes); }
void Nothing(SimFossil&) {}

const FunctionCase kCases[] = {
    {"00h initialise: nothing", Request(0x0043), Nothing, {}, [](RegisterFrame&) {}, -1},
    {"01h send: held", Request(0x0141), Nothing, {}, [](RegisterFrame& r) { r.AH = 0x60; }, -1},
    {"02h receive", Request(0x0277), [](SimFossil& s) { Received(s, "A"); }, {{0x0277}, {0x0300}},
     [](RegisterFrame& r) { r.AX = 0x0041; }, 0x00},
    {"02h receive, more waiting", Request(0x0200), [](SimFossil& s) { Received(s, "AB"); }, {{0x0200}, {0x0300}},
     [](RegisterFrame& r) { r.AX = 0x0041; }, 0xFF},
    {"02h receive DEL", Request(0x0200), [](SimFossil& s) { Received(s, "\x7F"); }, {{0x0200}, {0x0300}},
     [](RegisterFrame& r) { r.AX = 0x007F; }, 0x00},
    {"03h status", Request(0x0355), Nothing, {{0x0355}}, [](RegisterFrame& r) { r.AX = kIdleStatus; }, 0x00},
    {"03h status, data", Request(0x0300), [](SimFossil& s) { Received(s, "x"); }, {{0x0300}},
     [](RegisterFrame& r) { r.AX = kDataStatus; }, 0xFF},
    // Even parity, one stop bit, 8 bits, 9600; AX from FOSSIL 00h, BX as
    // passed (not FOSSIL 04h's 051Bh).
    {"04h extended initialise", Request(0x0466, 0x0200, 0x0307), Nothing, {{0x0466}, {0x00FB}},
     [](RegisterFrame& r) { r.AX = kIdleStatus; }, -1},
    {"05h set DTR", Request(0x0501, 0x4401), Nothing, {{0x0800}, {0x0401}, {0x0601}, {0x0300}},
     [](RegisterFrame& r) {
         r.AX = kIdleStatus;
         r.BL = 0x01;  // BL as asked, BH as passed
     },
     0x00},
    {"05h set RTS only: DTR dropped", Request(0x0501, 0x4402), Nothing, {{0x0800}, {0x0600}, {0x0300}},
     [](RegisterFrame& r) {
         r.AX = kIdleStatus;
         r.BX = 0x4402;
     },
     0x00},
    {"05h read", Request(0x0500, 0x4400), [](SimFossil& s) { Received(s, "x"); }, {{0x0800}, {0x0300}},
     [](RegisterFrame& r) {
         r.AX = kDataStatus;
         r.BX = 0x4403;  // DTR and RTS reported on
     },
     0xFF},
    {"06h: nothing", Request(0x0601), Nothing, {}, [](RegisterFrame&) {}, -1},
    {"07h break", Request(0x0700), Nothing, {{0x1A01}, {0x1A00}}, [](RegisterFrame&) {}, -1},
    {"08h look ahead", Request(0x0800), [](SimFossil& s) { Received(s, "QR"); }, {{0x0300}, {0x0C00}},
     [](RegisterFrame& r) {
         r.AX = 0x6151;  // line status, next character
         r.Flags &= ~kZeroFlag;
     },
     0xFF},
    {"08h clears a zero flag the caller set", WithFlags(Request(0x0800), 0x0AC3), [](SimFossil& s) { Received(s, "Q"); },
     {{0x0300}, {0x0C00}},
     [](RegisterFrame& r) {
         r.AX = 0x6151;
         r.Flags = 0x0A83;
     },
     0xFF},
    {"08h nothing waiting", Request(0x0800), Nothing, {{0x0300}},
     [](RegisterFrame& r) {
         r.AX = 0xFFFF;
         r.Flags |= kZeroFlag;
     },
     0x00},
    {"09h discard both", Request(0x0911), [](SimFossil& s) { Received(s, "x"); }, {{0x0A00}, {0x0900}},
     [](RegisterFrame& r) { r.AH = 0x00; }, 0x00},
    {"0Ah received count", Request(0x0A00), [](SimFossil& s) { Received(s, "abc"); }, {{0x1B00}},
     [](RegisterFrame& r) {
         r.AX = 3;
     },
     0xFF},
    {"0Ah large buffer", Request(0x0A00),
     [](SimFossil& s) {
         s.Ports[kPort].InputSize = 1024;
         Received(s, "123456789012345678901234");  // 1000 bytes free
     },
     {{0x1B00}},
     [](RegisterFrame& r) {
         r.AX = 24;
     },
     0xFF},
    {"0Ah nothing received", Request(0x0A00), Nothing, {{0x1B00}},
     [](RegisterFrame& r) {
         r.AX = 0;
     },
     0x00},
    {"0Ch line parameters", Request(0x0C77), Nothing, {},
     [](RegisterFrame& r) {
         r.AX = 0x0012;
         r.BX = 0x0000;
         r.CX = 0x0308;
     },
     -1},
    {"0Dh data-waiting address", Request(0x0D00), Nothing, {},
     [](RegisterFrame& r) {
         r.ES = XirvatTest::kDataSegment;
         r.BX = 3 * 35 + 0x22;
     },
     -1},
    {"10h discard received", Request(0x1022), [](SimFossil& s) { Received(s, "x"); }, {{0x0A00}},
     [](RegisterFrame& r) { r.AH = 0x00; }, 0x00},
    {"11h discard unsent", Request(0x1133), Nothing, {{0x0900}}, [](RegisterFrame& r) { r.AH = 0x00; }, -1},
    {"12h transmit space", Request(0x1200), Nothing, {{0x1B00}},
     [](RegisterFrame& r) {
         r.AX = 256;
     },
     -1},
    {"1Eh XON/XOFF both ways", Request(0x1E00, 0x0300), Nothing, {{0x0FF9}},
     [](RegisterFrame& r) { r.AH = 0x00; }, -1},
    {"1Eh CTS/RTS", Request(0x1E00, 0x0310), Nothing, {{0x0F02}}, [](RegisterFrame& r) { r.AH = 0x00; }, -1},
    {"1Eh none", Request(0x1E00, 0x0000), Nothing, {{0x0FF0}}, [](RegisterFrame& r) { r.AH = 0x00; }, -1},
};

class FunctionTest : public XirvatTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(FunctionTest, MakesItsFossilCallsInOrderAndReplies) {
    const FunctionCase& c = GetParam();
    SwitchToDigiBoard(kPort);
    // Nothing is held, but a set flag asks for a flush: every function
    // starts with an empty block write.
    state->PortTable[kPort].DataWaiting = 0x5A;
    c.Arrange(*sim);
    SimFossilClearLog(*sim);

    RegisterFrame expected = c.Request;
    c.Reply(expected);
    RegisterFrame reply = Call(c.Request);
    EXPECT_EQ(reply, expected);

    ASSERT_EQ(sim->LogCount, c.Calls.size() + 1);
    EXPECT_EQ(sim->Log[0].Before.AX, 0x1900);
    EXPECT_EQ(sim->Log[0].Before.CX, 0);
    for (size_t i = 0; i < c.Calls.size(); ++i) {
        const RegisterFrame& call = sim->Log[i + 1].Before;
        EXPECT_EQ(call.AX, c.Calls[i].AX) << "call " << i;
        EXPECT_EQ(call.DX, c.Calls[i].DX) << "call " << i;
    }
    if (c.DataWaiting >= 0) EXPECT_EQ(state->PortTable[kPort].DataWaiting, c.DataWaiting);
    else EXPECT_EQ(state->PortTable[kPort].DataWaiting, 0x5A);
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, FunctionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FunctionCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p) {
                                 if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

using CharacterTest = XirvatTest;

TEST_F(CharacterTest, DelToBackspaceChangesOnlyAReceivedDel) {
    SwitchToDigiBoard(kPort);
    const uint8_t bytes[] = {0x00, 0x08, 0x41, 0x7E, 0x7F, 0x80, 0xFF};
    for (uint8_t flag : {0, 1}) {
        state->DelToBackspace = flag;
        for (uint8_t byte : bytes) {
            SimFossilArrive(*sim, kPort, byte);
            uint8_t expected = flag && byte == 0x7F ? 0x08 : byte;
            EXPECT_EQ(Call(0x0200, kPort).AX, expected) << int{flag} << " " << int{byte};
        }
    }
}

TEST_F(CharacterTest, ReceiveDoesNotSendHeldCharactersFirst) {
    SwitchToDigiBoard(kPort);
    Call(0x0141, kPort);
    Call(0x0142, kPort);
    SimFossilArriveText(*sim, kPort, "z");
    SimFossilClearLog(*sim);
    EXPECT_EQ(Call(0x0200, kPort).AX, 'z');
    EXPECT_EQ(FossilCalls(), (std::vector<uint16_t>{0x0200, 0x0300}));
    EXPECT_EQ(Held(kPort), (std::vector<uint8_t>{0x41, 0x42}));
}

TEST_F(CharacterTest, StatusCountsPollsAndSendCountsThemDownToZero) {
    SwitchToDigiBoard(kPort);
    PortOutputArea& area = state->OutputAreas[kPort];
    for (int i = 0; i < 3; ++i) Call(0x0300, kPort);
    EXPECT_EQ(area.IdlePolls, 3);
    for (int i = 0; i < 5; ++i) Call(0x0141, kPort);
    EXPECT_EQ(area.IdlePolls, 0);
    EXPECT_EQ(area.PendingCount, 5);
}

TEST_F(CharacterTest, LineParametersAreTheSameForEveryPortAndSetting) {
    for (uint16_t port : {0, 3, 24}) {
        SwitchToDigiBoard(port);
        Call(Frame(0x0400, port, 0x0101, 0x0002));
        RegisterFrame reply = Call(0x0C00, port);
        EXPECT_EQ(reply.AX, 0x0012);
        EXPECT_EQ(reply.BX, 0x0000);
        EXPECT_EQ(reply.CX, 0x0308);
    }
}

TEST_F(CharacterTest, TheDataWaitingAddressIsThePortsFlagInPlace) {
    SwitchToDigiBoard(24);
    RegisterFrame reply = Call(0x0D00, 24);
    FarPtr flag{reply.BX, reply.ES};
    EXPECT_EQ(flag, FarAddressOf(&state->PortTable[24].DataWaiting));
    SimFossilArriveText(*sim, 24, "x");
    Call(0x0300, 24);
    EXPECT_EQ(FarReadByte(flag), 0xFF);
    Call(0x1000, 24);
    EXPECT_EQ(FarReadByte(flag), 0x00);
}

}  // namespace
