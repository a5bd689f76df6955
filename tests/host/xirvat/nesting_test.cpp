// Requests that arrive while another is inside the adapter: from an
// interrupt handler, or from the FOSSIL driver itself during a lower call.
#include <cstring>

#include "tests/host/xirvat/xirvat_fixture.h"

namespace {

class NestingTest : public XirvatTest {
public:
    void SetUp() override {
        XirvatTest::SetUp();
        WrapLowerDriver([this](RegisterFrame& frame, const Serving& serve) {
            if (frame.AH == trigger && !nestedRequests.empty()) {
                std::vector<RegisterFrame> requests;
                requests.swap(nestedRequests);
                for (const RegisterFrame& request : requests) {
                    depthSeen.push_back(uint8_t{state->RequestDepth});
                    nestedReplies.push_back(Call(request));
                }
            }
            serve(frame);
        });
    }

    // Makes the requests from inside the driver when it is next called
    // with AH = function, before it serves that call.
    void NestDuring(uint8_t function, std::vector<RegisterFrame> requests) {
        trigger = function;
        nestedRequests = std::move(requests);
    }

    static RegisterFrame Refused(RegisterFrame request) {
        request.AX = 0xFFFF;
        return request;
    }

    std::vector<RegisterFrame> CallsOnPort(uint16_t port) const {
        std::vector<RegisterFrame> calls;
        for (uint16_t i = 0; i < sim->LogCount; ++i) {
            if (sim->Log[i].Before.DX == port) calls.push_back(sim->Log[i].Before);
        }
        return calls;
    }

    uint8_t trigger = 0;
    std::vector<RegisterFrame> nestedRequests;
    std::vector<RegisterFrame> nestedReplies;
    std::vector<uint8_t> depthSeen;
};

TEST_F(NestingTest, RequestsDuringAFlushTouchNeitherHeldCharactersNorTheFlush) {
    for (uint16_t port : {3, 5, 7}) SwitchToDigiBoard(port);
    for (unsigned i = 0; i < 241; ++i) Call(static_cast<uint16_t>(0x0100 | i), 3);
    Call(0x0141, 5);
    Call(0x0142, 5);
    state->OutputAreas[5].IdlePolls = 7;
    SimFossilArriveText(*sim, 5, "r");
    state->PortTable[5].DataWaiting = 0xFF;  // port 5 would flush on any outermost request
    std::vector<uint8_t> infoBefore(19);
    FarCopyIn(infoBefore.data(), kInfoBuffer, 19);
    SimFossilClearLog(*sim);

    const RegisterFrame nested[] = {
        Frame(0x015A, 3),  // 01h on the port being flushed
        Frame(0x015B, 5),  // 01h elsewhere
        Frame(0x0300, 5),  // status: translated, but no flush and no poll counted
        Frame(0x0C00, 3),  // 0Ch is read-ahead to the FOSSIL driver: answered here
        Frame(0x0A00, 3),  // info buffer
        Frame(0x1200, 5),
        Frame(0x0700, 3),  // break
        Frame(kControlCallAX, 9, 0x0001),
        Frame(0x0163, 11),  // a FOSSIL-mode port
    };
    NestDuring(0x19, std::vector<RegisterFrame>(std::begin(nested), std::end(nested)));
    RegisterFrame outer = Call(0x0179, 3);

    EXPECT_EQ(depthSeen, std::vector<uint8_t>(9, 1));
    ASSERT_EQ(nestedReplies.size(), 9u);
    EXPECT_EQ(nestedReplies[0], Refused(nested[0]));
    EXPECT_EQ(nestedReplies[1], Refused(nested[1]));
    EXPECT_EQ(nestedReplies[2].AX, 0x6188);
    EXPECT_EQ(nestedReplies[3].CX, 0x0308);
    EXPECT_EQ(nestedReplies[4], Refused(nested[4]));
    EXPECT_EQ(nestedReplies[5], Refused(nested[5]));
    EXPECT_EQ(nestedReplies[6], Refused(nested[6]));
    EXPECT_EQ(nestedReplies[7].AX, 0xAA55);
    EXPECT_EQ(nestedReplies[8].AX, 0x2088) << "the FOSSIL driver's own answer";

    // What reached the driver: the status call for port 5, the FOSSIL
    // caller's character, and the outer flush, nothing more.
    ASSERT_EQ(CallsOnPort(5).size(), 1u);
    EXPECT_EQ(CallsOnPort(5)[0].AX, 0x0300);
    ASSERT_EQ(CallsOnPort(3).size(), 1u);
    EXPECT_EQ(CallsOnPort(3)[0].AX, 0x1900);
    EXPECT_EQ(CallsOnPort(3)[0].CX, 241);
    EXPECT_EQ(Sent(11), std::vector<uint8_t>{0x63});

    // The outer request finished as if it had been alone.
    EXPECT_EQ(outer.AH, 0x60);
    std::vector<uint8_t> first241;
    for (unsigned i = 0; i < 241; ++i) first241.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Sent(3), first241);
    EXPECT_EQ(Held(3), std::vector<uint8_t>{0x79});
    EXPECT_EQ(Held(5), (std::vector<uint8_t>{0x41, 0x42}));
    EXPECT_EQ(state->OutputAreas[5].IdlePolls, 7);
    EXPECT_EQ(state->PortTable[5].DataWaiting, 0xFF) << "recorded by the nested status call";
    EXPECT_EQ(state->FlushFrame.CX, 241);
    EXPECT_EQ(state->FlushFrame.DX, 3);
    std::vector<uint8_t> infoAfter(19);
    FarCopyIn(infoAfter.data(), kInfoBuffer, 19);
    EXPECT_EQ(infoAfter, infoBefore);
    EXPECT_EQ(state->PortTable[9].FossilMode, 0x01);
    EXPECT_EQ(state->RequestDepth, 0);

    // Afterwards requests are outermost again: port 5's flush is due.
    SimFossilClearLog(*sim);
    Call(0x0000, 5);
    EXPECT_EQ(Sent(5), (std::vector<uint8_t>{0x41, 0x42}));
}

TEST_F(NestingTest, ANestedRequestLeavesTheInfoBufferToTheRequestItInterrupted) {
    SwitchToDigiBoard(3);
    SimFossilArriveText(*sim, 3, "abcd");
    NestDuring(0x1B, {Frame(0x0A00, 3), Frame(0x1200, 3), Frame(0x0800, 3)});
    RegisterFrame outer = Call(0x0A00, 3);
    EXPECT_EQ(outer.AX, 4);
    EXPECT_EQ(nestedReplies[0].AX, 0xFFFF);
    EXPECT_EQ(nestedReplies[1].AX, 0xFFFF);
    EXPECT_EQ(nestedReplies[2].AX, 0x6161) << "look-ahead needs no shared buffer";
    EXPECT_EQ(state->PortTable[3].DataWaiting, 0xFF);
}

TEST_F(NestingTest, ANestedBreakIsRefusedAndTheRunningOneKeepsItsStart) {
    SwitchToDigiBoard(3);
    SwitchToDigiBoard(4);
    SimSetTickCount(5000);
    NestDuring(0x1A, {Frame(0x0700, 4)});
    Call(0x0700, 3);
    EXPECT_EQ(nestedReplies[0].AX, 0xFFFF);
    EXPECT_EQ(state->BreakStartTicks, 5000u);
    EXPECT_EQ(sim->Ports[4].BreaksStarted, 0);
    EXPECT_EQ(sim->Ports[3].BreaksStarted, 1);
    EXPECT_FALSE(sim->Ports[3].BreakOn);
}

TEST_F(NestingTest, NestedTranslationsStillTranslate) {
    SwitchToDigiBoard(3);
    SwitchToDigiBoard(6);
    NestDuring(0x02, {Frame(0x0400, 6, 0x0200, 0x0307), Frame(0x1E00, 6, 0x0100), Frame(0x0900, 6)});
    SimFossilArriveText(*sim, 3, "k");
    EXPECT_EQ(Call(0x0200, 3).AX, 'k');
    std::vector<uint16_t> port6;
    for (const RegisterFrame& call : CallsOnPort(6)) port6.push_back(call.AX);
    EXPECT_EQ(port6, (std::vector<uint16_t>{0x0400, 0x00FB, 0x0FF1, 0x0A00, 0x0900}));
}

}  // namespace
