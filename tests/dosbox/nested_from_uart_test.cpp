// A program that polls a port from an interrupt hook: while a receive
// waits inside the lower driver for the TCP peer's key, a UART interrupt
// (the transmitter's, for the cue the fixture sends as the wait begins,
// or the key's) makes one INT 14h call on another port, through the
// driver above the fixture.  The nested call is served (it reads the
// other port's waiting character) and the outer receive still returns the
// peer's key.  The peer types only once it has the cue: a key that came
// before the receive waited would be taken at once, with no wait to nest
// in, and programs start far more slowly on FreeDOS in QEMU than on DOSBox.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"
#include "tests/dosbox/fixture_log.h"

namespace {

struct Stack {
    const char* Name;
    std::vector<std::string> Load;
    const char* Purge;     // the receive buffer of port 0 emptied
    const char* NestedAx;  // the nested receive on port 1, as the fixture answered it
};

// The nested receive's DX comes back from DIGIFIX through tavrix, so
// DIGIFIX keeps what its functions do not return.
const Stack kTavrix = {"TavrixOverDigiFix", {"DIGIFIX COM=1", "FIXCTL OPTION 0 5 0", "TAVRIX", "PORTMODE 0 FOSSIL"},
                       "INT14 AX=0A00 DX=0000", "6051"};
const Stack kXirvat = {"XirvatOverFossFix", {"FOSSFIX COM=1", "XIRVAT", "PORTMODE 0 DIGI"}, "INT14 AX=1000 DX=0000",
                       "0051"};

class NestedFromUart : public testing::TestWithParam<const Stack*> {};

TEST_P(NestedFromUart, IsServedWhileAReceiveWaitsAndTheReceiveStillGetsItsKey) {
    const Stack& stack = *GetParam();
    DosBoxRun run(std::string("NestedFromUart.") + stack.Name);
    for (const char* program : {"digifix.com", "fossfix.com", "tavrix.com", "xirvat.com", "portmode.com", "int14.com",
                                "fixctl.com", "waitcall.com", "digisend.com"}) {
        run.AddProgram(program);
    }
    run.AddFile("R1.TXT", "R1>");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    tcp_caller::CallerScript peer;
    peer.Knock("\r", "R1>", 1, 40).WaitFor("*", 40).Type("k");
    run.SetCaller(peer);
    run.SetTimeoutSeconds(60);
    for (const std::string& load : stack.Load) run.Command(load, false);
    run.Command("FIXCTL FEED 1 Q", false);   // port 1 lives in memory
    run.Command("WAITCALL 0 40", false);
    run.Command("DIGISEND 0 R1.TXT 100", false);
    run.Command("FIXCTL DRAIN 0", false);
    run.Command(stack.Purge, false);
    run.Command("FIXCTL CLEAR", false);
    run.Command("FIXCTL CUE 0 $2A", false);     // *
    run.Command("FIXCTL NEST IRQ $0200 0 0 1");  // 0
    run.Command("INT14 AX=0200 DX=0000");       // 1
    run.Command("FIXCTL NESTED");               // 2
    run.Command("FIXCTL LOG");                  // 3
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }
    EXPECT_EQ(Register(result.Commands[1].Output, "AX"), "006B") << "the peer's key";
    std::istringstream nested(result.Commands[2].Output);
    std::string label, ax, bx, cx, dx;
    nested >> label >> ax >> bx >> cx >> dx;
    EXPECT_EQ(label + " " + ax + " " + dx, std::string("nested ") + stack.NestedAx + " 0001") << result.Commands[2].Output;

    // The fixture's log: the outer receive came in first and waited; the
    // nested one came in during that wait and went back with Q.
    std::vector<LoggedCall> calls = ParseFixtureLog(result.Commands[3].Output);
    std::vector<std::string> receives;
    for (const LoggedCall& call : calls) {
        if (call.Function() == "02") receives.push_back(call.In[kLogDX] + ">" + call.Out[kLogAX].substr(2));
    }
    EXPECT_EQ(receives, (std::vector<std::string>{"0000>6B", "0001>51"})) << result.Commands[3].Output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, NestedFromUart, testing::Values(&kTavrix, &kXirvat),
                         [](const testing::TestParamInfo<const Stack*>& info) { return std::string(info.param->Name); });

}  // namespace
