// The control call, the pass-through of ports in pass-through mode, and
// the recording and dispatch of FOSSIL function numbers.
#include <cstring>

#include "tavrix/routes.h"
#include "tests/host/tavrix/tavrix_fixture.h"

namespace {

using EntryTest = TavrixTest;

TEST_F(EntryTest, ControlCallRepliesWithTheRecordAddressForEveryCommandInEitherMode) {
    for (uint8_t mode : {0x00, 0x01}) {
        for (unsigned command = 0; command <= 0xFF; ++command) {
            state->PortTable[3].FossilMode = mode;
            RegisterFrame request = Frame(kControlCallAX, 3, static_cast<uint16_t>(0x4700 | command));
            RegisterFrame expected = request;
            expected.AX = 0xAA55;
            expected.ES = kDataSegment;
            expected.BX = 105;  // port 3's record, 3 * 35 bytes into the table
            expected.CX = 0x0202;
            expected.SI = 0x0000;
            ASSERT_EQ(Call(request), expected) << "mode " << int{mode} << ", BL = " << command;
            ASSERT_EQ(ended, RequestEnd::Reply);
        }
    }
    EXPECT_TRUE(LowerCalls().empty());
}

struct CommandCase {
    uint8_t Command;
    uint8_t Mode, Locked;
    bool Fresh;  // FunctionsUsed cleared
};

TEST_F(EntryTest, ControlCallCommandsChangeOnlyWhatTheyName) {
    const CommandCase cases[] = {
        {0x00, 0x00, 0x5A, false}, {0x01, 0x01, 0x00, true},  {0x02, 0x77, 0x5A, false}, {0x03, 0x01, 0x01, true},
        {0x04, 0x77, 0x5A, false}, {0x07, 0x77, 0x5A, false}, {0xFF, 0x77, 0x5A, false},
    };
    for (const CommandCase& c : cases) {
        PortControlRecord& record = state->PortTable[3];
        record.FossilMode = 0x77;
        std::memset(record.FunctionsUsed, 0xA5, sizeof record.FunctionsUsed);
        record.SettingsLocked = 0x5A;
        record.DataWaiting = 0xFF;
        std::vector<uint8_t> before = StateBytes();
        Call(Frame(kControlCallAX, 3, c.Command));
        EXPECT_EQ(record.FossilMode, c.Mode) << int{c.Command};
        EXPECT_EQ(record.SettingsLocked, c.Locked) << int{c.Command};
        for (uint8_t bits : record.FunctionsUsed) ASSERT_EQ(bits, c.Fresh ? 0x00 : 0xA5) << int{c.Command};
        EXPECT_EQ(record.DataWaiting, 0xFF) << int{c.Command};
        // Nothing outside port 3's record moves.
        std::vector<uint8_t> after = StateBytes();
        for (size_t i = 0; i < after.size(); ++i) {
            if (i < 3 * 35 || i >= 4 * 35) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i << ", BL = " << int{c.Command};
            }
        }
    }
}

TEST_F(EntryTest, ARecordOfUseFromSwitchOnToSwitchOff) {
    RegisterFrame reply = Call(Frame(kControlCallAX, 2, 0x0003));
    EXPECT_EQ(reply.AX, 0xAA55);
    EXPECT_EQ(reply.CX, 0x0202);
    EXPECT_EQ(reply.SI, 0x0000);
    FarPtr record{reply.BX, reply.ES};
    EXPECT_EQ(reply.BX, FarAddressOf(&state->PortTable[0]).Offset + 70);
    EXPECT_EQ(FarReadByte(record), 0x01);
    for (uint16_t i = 0x01; i <= 0x20; ++i) ASSERT_EQ(FarReadByte(FarAdvance(record, i)), 0x00) << i;
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x21)), 0x01);

    Call(Frame(0x0300, 2));
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x01)), 0x08);

    SimDigiBoardClearLog(*sim);
    RegisterFrame unknown = Frame(0x2000, 2);
    EXPECT_EQ(Call(unknown), unknown);
    EXPECT_TRUE(LowerCalls().empty());
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x05)), 0x01);

    Call(Frame(kControlCallAX, 2, 0x0000));
    EXPECT_EQ(FarReadByte(record), 0x00);
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x01)), 0x08) << "the record of use stays readable";
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x05)), 0x01);
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x21)), 0x01) << "and so does the lock";

    // Switching on again starts a new record.
    Call(Frame(kControlCallAX, 2, 0x0001));
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x01)), 0x00);
    EXPECT_EQ(FarReadByte(FarAdvance(record, 0x21)), 0x00);
}

TEST_F(EntryTest, TheControlCallTakesThePortFromDlAlone) {
    RegisterFrame reply = Call(Frame(kControlCallAX, 0x0102, 0x0001));
    EXPECT_EQ(reply.BX, 70);
    EXPECT_EQ(reply.DX, 0x0102);
    EXPECT_EQ(state->PortTable[2].FossilMode, 0x01);
}

TEST_F(EntryTest, AControlCallForADlBeyondTheTableIsRefusedAndTouchesNothing) {
    for (uint16_t dx : {0x0019, 0x0080, 0x00FF, 0x03FF}) {
        for (uint16_t bx : {0x0000, 0x0001, 0x0003}) {
            std::vector<uint8_t> before = StateBytes();
            RegisterFrame request = Frame(kControlCallAX, dx, bx);
            RegisterFrame expected = request;
            expected.AX = 0xFFFF;
            EXPECT_EQ(Call(request), expected) << dx << " " << bx;
            EXPECT_EQ(ended, RequestEnd::Reply);
            EXPECT_EQ(StateBytes(), before) << dx << " " << bx;
        }
    }
    EXPECT_TRUE(LowerCalls().empty());
}

// Boards with channels 8 to 15: a port without a channel is never put in
// FOSSIL mode, since the DigiBoard driver would answer its FOSSIL calls
// with garbage; it can still be shown and put in pass-through.
TEST_F(EntryTest, FossilModeIsRefusedForAPortWithoutAChannel) {
    state->FirstChannel = 8;
    state->ChannelCount = 8;
    struct Case {
        uint8_t port;
        uint8_t command;
        bool refused;
    } cases[] = {
        {0, 0x01, true},  {7, 0x03, true},   {16, 0x01, true}, {24, 0x03, true},
        {8, 0x01, false}, {15, 0x03, false}, {0, 0x00, false}, {7, 0x04, false}, {24, 0x02, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> before = StateBytes();
        RegisterFrame request = Frame(kControlCallAX, c.port, c.command);
        RegisterFrame reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::Reply);
        if (c.refused) {
            RegisterFrame expected = request;
            expected.AX = 0xFFFF;
            EXPECT_EQ(reply, expected) << int{c.port} << " " << int{c.command};
            EXPECT_EQ(StateBytes(), before) << int{c.port} << " " << int{c.command};
        } else {
            EXPECT_EQ(reply.AX, kControlCallReplyAX) << int{c.port} << " " << int{c.command};
            EXPECT_EQ(reply.BX, c.port * sizeof(PortControlRecord)) << int{c.port};
            EXPECT_EQ(state->PortTable[c.port].FossilMode, c.command & 0x01) << int{c.port} << " " << int{c.command};
        }
    }
    // No FOSSIL call on port 0 is then served by tavrix: it goes to the
    // DigiBoard driver as the caller made it.
    Call(Frame(0x0400, 0x0000));
    EXPECT_EQ(ended, RequestEnd::PassThrough);
    EXPECT_TRUE(LowerCalls().size() == 1);
}

// The DigiBoard driver's answer, unlike anything tavrix would write: every
// register and the flags changed.
void ScrambledAnswer(RegisterFrame& frame) {
    frame.AX ^= 0x1111;
    frame.BX ^= 0x2222;
    frame.CX ^= 0x3333;
    frame.DX ^= 0x4444;
    frame.SI ^= 0x5555;
    frame.DI ^= 0x6666;
    frame.BP ^= 0x7777;
    frame.DS ^= 0x8888;
    frame.ES ^= 0x9999;
    frame.Flags ^= 0x08D5;
}

TEST_F(EntryTest, PassThroughHandsTheDriverTheCallAsMadeAndTheCallerItsWholeAnswer) {
    EditLowerAnswers([](const RegisterFrame&, RegisterFrame& answer) { ScrambledAnswer(answer); });
    SwitchToFossil(4);
    Call(Frame(kControlCallAX, 5, 0x0000));  // port 5 was used and is back in pass-through
    state->PortTable[5].FunctionsUsed[0] = 0x01;
    SimDigiBoardClearLog(*sim);
    const uint16_t requests[][2] = {
        // AX, DX
        {0x0041, 0x0005}, {0x0100, 0x0005}, {0x1B00, 0x0105}, {0x55AB, 0x0005}, {0x5500, 0x0005},
        {0xFF00, 0x0005}, {0x0300, 0x0019}, {0x0300, 0x00FF}, {0x0601, 0x001A}, {0x0800, 0xFFFF},
    };
    for (const auto& r : requests) {
        SimDigiBoardClearLog(*sim);
        std::vector<uint8_t> before = StateBytes();
        RegisterFrame request = Frame(r[0], r[1]);
        RegisterFrame reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::PassThrough) << r[0] << " " << r[1];
        std::vector<SimDigiCall> calls = LowerCalls();
        ASSERT_EQ(calls.size(), 1u) << r[0] << " " << r[1];
        EXPECT_EQ(calls[0].Before, request) << "return address and flags included";
        RegisterFrame expected = calls[0].After;
        ScrambledAnswer(expected);
        EXPECT_EQ(reply, expected) << "flags included";
        EXPECT_EQ(StateBytes(), before) << "nothing recorded for " << r[0] << " " << r[1];
    }
}

TEST_F(EntryTest, EveryFunctionNumberIsRecordedByItsOwnBitAlone) {
    SwitchToFossil(7);
    sim->Ports[7].LineRate = 1;  // so that 08h finds the characters sent by 01h gone
    for (unsigned function = 0; function <= 0xFF; ++function) {
        std::vector<uint8_t> expected = StateBytes();
        expected[7 * 35 + 1 + function / 8] |= static_cast<uint8_t>(1u << (function % 8));
        Call(Frame(static_cast<uint16_t>(function << 8), 7));
        ASSERT_EQ(StateBytes(), expected) << "function " << function;
    }
    for (uint8_t bits : state->PortTable[7].FunctionsUsed) EXPECT_EQ(bits, 0xFF);
}

TEST_F(EntryTest, NumbersWithoutAFunctionComeBackUnchangedWithoutALowerCall) {
    SwitchToFossil(6);
    for (unsigned function = 0x00; function <= 0xFF; ++function) {
        if (function <= 0x1B || function == 0x7E || function == 0x7F) continue;
        for (uint8_t al : {0x00, 0xAA}) {
            if (function == 0x55 && al == 0xAA) continue;  // the control call
            RegisterFrame request = Frame(static_cast<uint16_t>(function << 8 | al), 6);
            ASSERT_EQ(Call(request), request) << "function " << function;
            ASSERT_EQ(ended, RequestEnd::Reply);
            ASSERT_TRUE(FunctionRecorded(6, static_cast<uint8_t>(function)));
        }
    }
    EXPECT_TRUE(LowerCalls().empty());
}

TEST_F(EntryTest, ModeAndLockWrittenByAnotherProgramAreObeyed) {
    FarPtr record = FarAddressOf(&state->PortTable[9]);
    FarWriteByte(record, 0xFF);
    RegisterFrame request = Frame(0x2000, 0x0309);  // DH takes no part in choosing the record
    EXPECT_EQ(Call(request), request);
    EXPECT_TRUE(LowerCalls().empty());
    EXPECT_TRUE(FunctionRecorded(9, 0x20));

    FarWriteByte(FarAdvance(record, 0x21), 0x80);
    RegisterFrame purge = Frame(0x0900, 9);
    EXPECT_EQ(Call(purge), purge);
    EXPECT_TRUE(LowerCalls().empty());

    FarWriteByte(record, 0x00);
    Call(Frame(0x2000, 9));
    EXPECT_EQ(ended, RequestEnd::PassThrough);
}

TEST_F(EntryTest, TheInstalledStateIsAllPassThroughAndNamesTheDriver) {
    TavrixState& fresh = SimPlaceData<TavrixState>(0x5000);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(fresh.PortTable);
    for (size_t i = 0; i < sizeof fresh.PortTable; ++i) ASSERT_EQ(bytes[i], 0x00) << i;
    EXPECT_EQ(std::memcmp(fresh.Identification, "Tavrix", 7), 0);
    // Until start-up narrows them, every port may be switched.
    for (uint8_t port = 0; port <= kHighestPort; ++port) EXPECT_TRUE(HasChannel(fresh, port)) << int{port};
}

}  // namespace

namespace {

// What the DOS entry copies from the C++ for each function number with a
// route of its own: a function handed on reaches the DigiBoard driver as
// the caller made it and its whole answer is the caller's; one answered by
// a lower call makes that one call, as made, and gives back its AL with
// AH = 00h and every other register as the caller passed it.
TEST_F(EntryTest, EachRoutedFunctionIsServedAsItsRouteSays) {
    SwitchToFossil(2);
    EditLowerAnswers([](const RegisterFrame&, RegisterFrame& answer) {
        answer.AX = 0x8D41;
        answer.BX = 0xDEB0;
        answer.SI = 0xDE51;
    });
    unsigned routed = 0;
    for (unsigned function = 0; function < sizeof kRoutes / sizeof kRoutes[0]; ++function) {
        Route route = kRoutes[function];
        if (route == Route::Handler) continue;
        ++routed;
        SimDigiBoardClearLog(*sim);
        RegisterFrame request = Frame(static_cast<uint16_t>(function << 8 | 0x5A), 0xD002);
        RegisterFrame reply = Call(request);
        ASSERT_EQ(LowerCalls().size(), 1u) << "function " << function;
        EXPECT_EQ(LowerCalls()[0].Before.AX, request.AX) << "function " << function;
        EXPECT_EQ(LowerCalls()[0].Before.DX, request.DX) << "function " << function;
        EXPECT_TRUE(FunctionRecorded(2, static_cast<uint8_t>(function))) << "function " << function;
        RegisterFrame expected = request;
        if (route == Route::HandOn) {
            EXPECT_EQ(ended, RequestEnd::PassThrough) << "function " << function;
            expected.AX = 0x8D41;
            expected.BX = 0xDEB0;
            expected.SI = 0xDE51;
        } else {
            ASSERT_EQ(route, Route::LowerCallClearAH);
            EXPECT_EQ(ended, RequestEnd::Reply) << "function " << function;
            expected.AX = 0x0041;
        }
        EXPECT_EQ(reply, expected) << "function " << function;
    }
    EXPECT_EQ(routed, 3u);
}

}  // namespace
