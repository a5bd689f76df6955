// Three requests deep: a receive waits inside the lower driver, a timer
// hook calls the driver on the same port during that wait, and from inside
// the lower driver, while it serves the hook's call, a third request comes
// in.  Both private stacks are in use by then: the third is refused with
// AX = FFFFh and every other register and the flags as it passed them, at
// once.  The hook's call and the receive are still served (the hook feeds
// the key the receive waits for), and afterwards two levels are free again.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/program_output.h"

namespace {

struct Stack {
    const char* Name;
    std::vector<std::string> Load;
    std::vector<std::string> LowerCalls;  // what reached the fixture during TICKCALL: AH, DX
};

// tavrix takes the receive to DIGIFIX's 02h and the status to its 03h;
// xirvat reads the status after each character it receives.  DIGIFIX
// spoils what its functions do not return, so the served requests'
// registers show that tavrix gives back only what each function names.
const Stack kTavrix = {"TavrixOverDigiFix", {"DIGIFIX", "TAVRIX", "PORTMODE 0 FOSSIL"},
                       {"02 0000", "03 0000"}};
const Stack kXirvat = {"XirvatOverFossFix", {"FOSSFIX", "XIRVAT", "PORTMODE 0 DIGI"}, {"02 0000", "03 0000", "03 0000"}};

// The third request: a status call on the served port, every register a
// pattern of its own.
const char kArmThird[] = "FIXCTL NEST $03 $0300 $B3B3 $C3C3 0 $5353 $D3D3 $B300 $D5D5 $E5E5";

// "label AX BX CX DX BP SI DI DS ES FL" -> the words after the label.
std::vector<std::string> Words(const std::string& output, const std::string& label) {
    std::istringstream line(Line(output, label + " "));
    std::vector<std::string> words;
    std::string word;
    line >> word;
    while (line >> word) words.push_back(word);
    return words;
}

std::string Masked(const std::string& flags) {
    char text[5];
    snprintf(text, sizeof text, "%04X", static_cast<unsigned>(std::stoul(flags, nullptr, 16) & 0x0FD5));
    return text;
}

class NestedRefusal : public testing::TestWithParam<const Stack*> {};

TEST_P(NestedRefusal, TheThirdRequestGetsFfffAndTheTwoBelowItAreServed) {
    const Stack& stack = *GetParam();
    DosBoxRun run(std::string("NestedRefusal.") + stack.Name);
    for (const char* program : {"digifix.com", "fossfix.com", "tavrix.com", "xirvat.com", "portmode.com", "fixctl.com",
                                "tickcall.com", "int14.com"}) {
        run.AddProgram(program);
    }
    run.SetTimeoutSeconds(60);
    for (const std::string& load : stack.Load) run.Command(load, false);
    run.Command("FIXCTL CLEAR", false);
    run.Command(kArmThird, false);
    run.Command("TICKCALL 0 $0200 $0300 $6B");  // 0
    run.Command("FIXCTL NESTED");              // 1
    run.Command("FIXCTL LOG");                 // 2
    // Afterwards a request and one nested in it are both served.
    run.Command("FIXCTL NEST $03 $0300 0 0 0", false);
    run.Command("INT14 AX=0300 DX=0000");      // 3
    run.Command("FIXCTL NESTED");              // 4
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }

    const std::string& tick = result.Commands[0].Output;
    std::string segment = Words(tick, "segment").empty() ? "?" : Words(tick, "segment")[0];
    std::vector<std::string> call = Words(tick, "call"), hook = Words(tick, "hook"), feed = Words(tick, "feed");
    ASSERT_EQ(call.size(), 10u) << tick;
    ASSERT_EQ(hook.size(), 10u) << tick;
    ASSERT_EQ(feed.size(), 10u) << tick;
    EXPECT_EQ(Line(tick, "ticks"), "ticks 2") << "the receive returned before the hook had fed its key:\n" << tick;
    // The receive: the fed key in AX, everything else as passed.
    EXPECT_EQ(std::vector<std::string>(call.begin(), call.end() - 1),
              (std::vector<std::string>{"006B", "B1B1", "C1C1", "0000", "B101", "5151", "D1D1", segment, segment}))
        << tick;
    EXPECT_EQ(Masked(call[9]), "0AD5") << tick;
    // The hook's status call: served (its status in AX), the rest as passed.
    EXPECT_NE(hook[0], "FFFF") << tick;
    EXPECT_EQ(std::vector<std::string>(hook.begin() + 1, hook.end() - 1),
              (std::vector<std::string>{"B2B2", "C2C2", "0000", "B202", "5252", "D2D2", segment, segment}))
        << tick;
    EXPECT_EQ(feed[0], "0001") << tick;

    // The third request, as the fixture's nested call got it back.
    EXPECT_EQ(Line(result.Commands[1].Output, "nested"), "nested FFFF B3B3 C3C3 0000 B300 5353 D3D3 D5D5 E5E5 0202");

    // It never reached the fixture: only the receive and the hook's call
    // (with the status after the receive, for xirvat) did.
    std::vector<std::string> lower;
    for (const LoggedCall& logged : ParseFixtureLog(result.Commands[2].Output)) {
        lower.push_back(logged.Function() + " " + logged.In[kLogDX]);
    }
    EXPECT_EQ(lower, stack.LowerCalls) << result.Commands[2].Output;

    // Both private stacks were given back: the nested status is served.
    std::string status = Register(result.Commands[3].Output, "AX");
    EXPECT_NE(status, "FFFF");
    std::vector<std::string> again = Words(result.Commands[4].Output, "nested");
    ASSERT_FALSE(again.empty()) << result.Commands[4].Output;
    EXPECT_EQ(again[0], status) << result.Commands[4].Output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, NestedRefusal, testing::Values(&kTavrix, &kXirvat),
                         [](const testing::TestParamInfo<const Stack*>& info) { return std::string(info.param->Name); });

}  // namespace
