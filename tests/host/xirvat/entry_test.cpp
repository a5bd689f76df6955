// The control call, and which requests go to the FOSSIL driver untouched.
#include <cstring>

#include "tests/host/xirvat/xirvat_fixture.h"

namespace {

using EntryTest = XirvatTest;

std::vector<uint8_t> TableBytes(const XirvatState& state) {
    const uint8_t* first = reinterpret_cast<const uint8_t*>(&state);
    return std::vector<uint8_t>(first, first + sizeof state);
}

TEST_F(EntryTest, ControlCallRepliesWithTheRecordAddressForEveryCommand) {
    for (unsigned command = 0; command <= 0xFF; ++command) {
        RegisterFrame request = Frame(kControlCallAX, 3, static_cast<uint16_t>(0x4700 | command));
        RegisterFrame expected = request;
        expected.AX = 0xAA55;
        expected.ES = kDataSegment;
        expected.BX = 105;  // port 3's record, 3 * 35 bytes into the table
        expected.CX = 0x0202;
        expected.SI = 0x0000;
        ASSERT_EQ(Call(request), expected) << "BL = " << command;
    }
    EXPECT_TRUE(FossilCalls().empty());
}

struct ModeCase {
    uint8_t Command;
    uint8_t Mode, Locked;
    bool Fresh;     // FunctionsUsed cleared
    uint16_t Held;  // of the 7 held before: leaving DigiBoard mode sends them
};

TEST_F(EntryTest, ControlCallCommandsSetTheModeAndFreshRecord) {
    const ModeCase cases[] = {
        {0x00, 0x00, 0x00, true, 7},  {0x02, 0x00, 0x01, true, 7},  {0x01, 0x01, 0x5A, false, 0},
        {0x03, 0x01, 0x5A, false, 0}, {0x04, 0x77, 0x5A, false, 7}, {0xFF, 0x77, 0x5A, false, 7},
    };
    for (const ModeCase& c : cases) {
        PortControlRecord& record = state->PortTable[3];
        record.FossilMode = 0x77;
        std::memset(record.FunctionsUsed, 0xA5, sizeof record.FunctionsUsed);
        record.SettingsLocked = 0x5A;
        record.DataWaiting = 0xFF;
        state->OutputAreas[3].PendingCount = 7;
        Call(Frame(kControlCallAX, 3, c.Command));
        EXPECT_EQ(record.FossilMode, c.Mode) << int{c.Command};
        EXPECT_EQ(record.SettingsLocked, c.Locked) << int{c.Command};
        for (uint8_t bits : record.FunctionsUsed) ASSERT_EQ(bits, c.Fresh ? 0x00 : 0xA5) << int{c.Command};
        EXPECT_EQ(record.DataWaiting, 0xFF) << "a mode change keeps the flag";
        EXPECT_EQ(state->OutputAreas[3].PendingCount, c.Held) << int{c.Command};
        EXPECT_EQ(state->PortTable[2].FossilMode, 0x01) << "other ports are not touched";
    }
}

TEST_F(EntryTest, ControlCallWorksInEitherModeAndNeverFlushes) {
    SwitchToDigiBoard(3);
    state->PortTable[3].DataWaiting = 0xFF;  // a flush would be due on any other request
    Call(Frame(kControlCallAX, 3, 0x0001));
    Call(Frame(kControlCallAX, 3, 0x0002));
    EXPECT_EQ(state->PortTable[3].FossilMode, 0x00);
    EXPECT_EQ(state->PortTable[3].SettingsLocked, 0x01);
    EXPECT_TRUE(FossilCalls().empty());
}

TEST_F(EntryTest, ControlCallForAPortBeyondTheTableIsRefused) {
    for (uint16_t port : {25, 0x00FF, 0x0102, 0xFFFF}) {
        auto before = TableBytes(*state);
        RegisterFrame request = Frame(kControlCallAX, port, 0x0000);
        RegisterFrame expected = request;
        expected.AX = 0xFFFF;
        EXPECT_EQ(Call(request), expected) << port;
        EXPECT_EQ(TableBytes(*state), before) << port;
    }
    EXPECT_TRUE(FossilCalls().empty());
}

// A request the FOSSIL driver must see exactly as the caller made it: the
// driver gets every register, and its answer is the whole reply.
TEST_F(EntryTest, RequestsForFossilModePortsAndOtherNumbersPassThroughUntouched) {
    struct Case {
        uint16_t AX, DX;
        bool DigiBoard;  // every port switched to DigiBoard mode first
    };
    const Case cases[] = {
        {0x0141, 3, false},       // the state after installation
        {0x1900, 3, false},       // any function number
        {0x5500, 3, false},       // 55h with AL other than AAh is a function
        {0x0141, 25, true},       // no such port
        {0x0141, 0x0103, true},   // DH counts: 0103h is no port
        {0x0300, 0x00FF, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.DigiBoard) {
            for (uint16_t port = 0; port < kPortCount; ++port) SwitchToDigiBoard(port);
        }
        auto before = TableBytes(*state);
        SimFossilClearLog(*sim);
        RegisterFrame request = Frame(c.AX, c.DX);
        request.Flags = 0x0ED7;
        RegisterFrame reply = request;
        RequestEnd end;
        Serve(RequestEntry, reply, *state, end);
        ASSERT_EQ(end, RequestEnd::PassThrough) << std::hex << c.AX << " " << c.DX;
        EXPECT_EQ(reply, request) << "handed on as the caller made it";
        EXPECT_EQ(TableBytes(*state), before);
        SimPassThrough(reply, state->LowerDriver);
        ASSERT_EQ(sim->LogCount, 1);
        EXPECT_EQ(sim->Log[0].Before, request);
        EXPECT_EQ(sim->Log[0].After, reply) << "the driver's answer is the reply";
    }
}

TEST_F(EntryTest, WritesThroughTheHandedOutAddressTakeEffectAtOnce) {
    RegisterFrame reply = Call(Frame(kControlCallAX, 4, 0x0001));
    FarWriteByte(FarPtr{reply.BX, reply.ES}, 0x00);  // another program switches the port
    Call(0x0141, 4);
    EXPECT_EQ(Held(4), std::vector<uint8_t>{0x41});
    FarWriteByte(FarPtr{reply.BX, reply.ES}, 0xFF);
    RegisterFrame request = Frame(0x0142, 4);
    RegisterFrame copy = request;
    RequestEnd end;
    Serve(RequestEntry, copy, *state, end);
    EXPECT_EQ(end, RequestEnd::PassThrough);
}

TEST_F(EntryTest, NumbersWithoutAFunctionChangeNothingButAFlushStillComesFirst) {
    SwitchToDigiBoard(3);
    Call(0x0141, 3);
    state->PortTable[3].DataWaiting = 0xFF;
    for (uint16_t ax : {0x0B00, 0x0E00, 0x0F12, 0x1300, 0x1D00, 0x1F00, 0x55AB, 0xFFFF}) {
        SimFossilClearLog(*sim);
        RegisterFrame request = Frame(ax, 3);
        request.Flags = 0x0AD5;
        EXPECT_EQ(Call(request), request) << std::hex << ax;
        EXPECT_EQ(FossilCalls(), std::vector<uint16_t>{0x1900}) << "only the due flush reaches the driver";
    }
    EXPECT_EQ(Sent(3), std::vector<uint8_t>{0x41});
}

}  // namespace
