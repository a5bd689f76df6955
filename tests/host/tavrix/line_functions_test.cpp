// FOSSIL functions 00h to 0Ah over the DigiBoard driver.
#include "tests/host/tavrix/tavrix_fixture.h"

namespace {

class LineFunctionsTest : public TavrixTest {
public:
    void SetUp() override {
        TavrixTest::SetUp();
        SwitchToFossil(4);
    }

    // One pass-through: the request as it reached the driver, and the
    // caller's reply, which must be the driver's whole answer.
    RegisterFrame PassedOn(const RegisterFrame& request) {
        RegisterFrame reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::PassThrough);
        std::vector<SimDigiCall> calls = LowerCalls();
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " lower calls";
            return RegisterFrame{};
        }
        EXPECT_EQ(reply, calls[0].After);
        SimDigiBoardClearLog(*sim);
        return calls[0].Before;
    }

    // One lower call, then a reply: the request as it reached the driver,
    // and in reply what the caller got back.
    RegisterFrame CalledOnce(const RegisterFrame& request, RegisterFrame& reply) {
        reply = Call(request);
        EXPECT_EQ(ended, RequestEnd::Reply);
        std::vector<SimDigiCall> calls = LowerCalls();
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " lower calls";
            return RegisterFrame{};
        }
        answer = calls[0].After;
        SimDigiBoardClearLog(*sim);
        return calls[0].Before;
    }
    RegisterFrame answer{};  // the driver's, from the last CalledOnce
};

struct LineParameterCase {
    uint8_t Fossil;
    uint8_t Parity, StopBits, WordLength, Baud;
};

TEST_F(LineFunctionsTest, LineParametersReachTheDriverAsItsExtendedInitialise) {
    const LineParameterCase cases[] = {
        {0xE3, 0x00, 0x00, 0x03, 0x07},  // 9600 8N1
        {0x03, 0x00, 0x00, 0x03, 0x08},  // 19200
        {0x23, 0x00, 0x00, 0x03, 0x09},  // 38400
        {0x43, 0x00, 0x00, 0x03, 0x02},  // 300
        {0x1B, 0x02, 0x00, 0x03, 0x08},  // even
        {0x0B, 0x01, 0x00, 0x03, 0x08},  // odd
        {0x13, 0x00, 0x00, 0x03, 0x08},  // parity code 2 is none too
        {0x07, 0x00, 0x01, 0x03, 0x08},  // two stop bits
        {0xBC, 0x02, 0x01, 0x00, 0x05},  // 2400 E 5 bits, 2 stop bits
        {0xDA, 0x02, 0x00, 0x02, 0x06},  // 4800 E7
    };
    for (const LineParameterCase& c : cases) {
        RegisterFrame request = Frame(c.Fossil, 0x0304);
        RegisterFrame expected = AsLowerCallSees(request);
        expected.AX = 0x0400;
        expected.BH = c.Parity;
        expected.BL = c.StopBits;
        expected.CH = c.WordLength;
        expected.CL = c.Baud;
        RegisterFrame reply;
        EXPECT_EQ(CalledOnce(request, reply), expected) << std::hex << int{c.Fossil};
        // The status in AX; the caller's BX and CX, which carried the
        // driver's parameters, come back.
        RegisterFrame status = request;
        status.AX = answer.AX;
        EXPECT_EQ(reply, status) << std::hex << int{c.Fossil};
    }
    // DH reached the driver too: a channel it does not serve.  On DX = port
    // the settings take effect.
    RegisterFrame reply;
    CalledOnce(Frame(0x00E3, 0x0004), reply);
    EXPECT_EQ(sim->Ports[4].BaudCode, 0x07);
    EXPECT_EQ(sim->Ports[4].WordLength, 0x03);
}

TEST_F(LineFunctionsTest, LockedSettingsAnswerWithoutEffect) {
    for (uint8_t locked : {0x01, 0x80}) {
        state->PortTable[4].SettingsLocked = locked;
        for (uint16_t ax : {0x00E3, 0x0900, 0x0A00, 0x0F0B}) {
            RegisterFrame request = Frame(ax, 4);
            EXPECT_EQ(Call(request), request) << std::hex << ax;
            EXPECT_EQ(ended, RequestEnd::Reply);
        }
    }
    EXPECT_TRUE(LowerCalls().empty());
}

TEST_F(LineFunctionsTest, PurgesReachTheDriverWhenNotLocked) {
    QueueForSending(4, "out");
    SimDigiBoardArriveText(*sim, 4, "in");
    // Neither answers in any register: the caller gets its own back.
    EditLowerAnswers([](const RegisterFrame&, RegisterFrame& answer) { answer.AX = 0x6000; });
    RegisterFrame reply;
    EXPECT_EQ(CalledOnce(Frame(0x0977, 4), reply), AsLowerCallSees(Frame(0x1177, 4)));
    EXPECT_EQ(reply, Frame(0x0977, 4));
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 4), "");
    EXPECT_EQ(SimDigiBoardPendingInput(*sim, 4), "in");
    EXPECT_EQ(CalledOnce(Frame(0x0A77, 4), reply), AsLowerCallSees(Frame(0x1077, 4)));
    EXPECT_EQ(reply, Frame(0x0A77, 4));
    EXPECT_EQ(SimDigiBoardPendingInput(*sim, 4), "");
}

TEST_F(LineFunctionsTest, SendAndStatusAreTheDriversOwnCalls) {
    for (uint16_t ax : {0x0141, 0x0300}) {
        RegisterFrame request = Frame(ax, 4);
        EXPECT_EQ(PassedOn(request), request) << std::hex << ax;
    }
    EXPECT_EQ(SimDigiBoardPendingOutput(*sim, 4), "A");
}

TEST_F(LineFunctionsTest, ReceiveGivesTheCharacterWithAhCleared) {
    SimDigiBoardArriveText(*sim, 4, "AB");
    RegisterFrame request = Frame(0x0277, 0x0004);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Before, AsLowerCallSees(request));
    EXPECT_NE(calls[0].After.AH, 0x00) << "the driver reported the line status";
    RegisterFrame expected = request;
    expected.AX = 0x0041;
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(ended, RequestEnd::Reply);
}

TEST_F(LineFunctionsTest, ReceiveHidesTheDriversErrors) {
    EditLowerAnswers([](const RegisterFrame&, RegisterFrame& answer) { answer.AX = 0x8041; });
    EXPECT_EQ(Call(Frame(0x0200, 4)).AX, 0x0041);
    // The sim's own time-out on an empty buffer: AH 80h and more.
    EditLowerAnswers([](const RegisterFrame&, RegisterFrame&) {});
    EXPECT_EQ(Call(Frame(0x0200, 4)).AX, 0x0000);
}

TEST_F(LineFunctionsTest, InitialiseRaisesDtrAndRtsAndAlwaysAnnouncesRevisionFive) {
    RegisterFrame request = Frame(0x0400, 0x0004, 0x4F50, 0x1234);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u);
    RegisterFrame seen = AsLowerCallSees(request);
    seen.AX = 0x0501;
    seen.BL = 0x03;
    EXPECT_EQ(calls[0].Before, seen);
    RegisterFrame expected = request;
    expected.AX = 0x1954;
    expected.BX = 0x051B;
    EXPECT_EQ(reply, expected);
    EXPECT_TRUE(sim->Ports[4].Dtr);
    EXPECT_TRUE(sim->Ports[4].Rts);

    EditLowerAnswers([](const RegisterFrame&, RegisterFrame& answer) {
        answer.AX = 0xFFFF;
        answer.BX = 0xFFFF;
        answer.CX = 0x7777;
    });
    EXPECT_EQ(Call(request), expected) << "whatever the driver answers";
}

TEST_F(LineFunctionsTest, DeinitialiseLeavesThePortAsItIs) {
    Call(Frame(0x0400, 4));
    SimDigiBoardClearLog(*sim);
    RegisterFrame request = Frame(0x0500, 4);
    EXPECT_EQ(Call(request), request);
    EXPECT_TRUE(LowerCalls().empty());
    EXPECT_TRUE(sim->Ports[4].Dtr);
}

TEST_F(LineFunctionsTest, DtrIsRaisedOnlyForAlOne) {
    const struct {
        uint8_t Al, Operation;
        bool Dtr;
    } cases[] = {{0x01, 0x13, true}, {0x00, 0x0B, false}, {0x01, 0x13, true}, {0x02, 0x0B, false},
                 {0x01, 0x13, true}, {0xFF, 0x0B, false}};
    for (const auto& c : cases) {
        RegisterFrame request = Frame(static_cast<uint16_t>(0x0600 | c.Al), 4);
        RegisterFrame expected = AsLowerCallSees(request);
        expected.AH = c.Operation;
        RegisterFrame reply;
        EXPECT_EQ(CalledOnce(request, reply), expected) << int{c.Al};
        EXPECT_EQ(reply, request) << "no register answers";
        EXPECT_EQ(sim->Ports[4].Dtr, c.Dtr) << int{c.Al};
    }
}

TEST_F(LineFunctionsTest, TimerTickParametersComeWithoutALowerCall) {
    RegisterFrame request = Frame(0x0700, 0x0304);
    RegisterFrame expected = request;
    expected.AX = 0x121C;
    expected.DX = 0x0037;
    EXPECT_EQ(Call(request), expected);
    EXPECT_TRUE(LowerCalls().empty());
}

TEST_F(LineFunctionsTest, WaitUntilSentAsksForStatusUntilTheTransmitterIsEmpty) {
    QueueForSending(4, "abc");
    sim->Ports[4].LineRate = 1;
    std::string line;
    SimDigiBoardRecordLine(*sim, line);
    RegisterFrame request = Frame(0x0855, 0x0304);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].Before.AH, 0x03) << i;
        EXPECT_EQ(calls[i].Before.DX, 0x0004) << i;
        EXPECT_EQ(calls[i].Before.AL, i == 0 ? 0x55 : calls[i - 1].After.AL) << i;
        EXPECT_EQ((calls[i].After.AH & 0x40) != 0, i == 2) << i;
    }
    EXPECT_EQ(reply, request) << "no register answers";
    EXPECT_EQ(line, "abc");
}

TEST_F(LineFunctionsTest, WaitUntilSentOnAnEmptyTransmitterMakesOneCall) {
    RegisterFrame request = Frame(0x0800, 0x0004);
    RegisterFrame reply = Call(request);
    std::vector<SimDigiCall> calls = LowerCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Before, AsLowerCallSees(Frame(0x0300, 0x0004)));
    EXPECT_EQ(reply, request);
}

}  // namespace
