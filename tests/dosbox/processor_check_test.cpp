// The processor check at the start of every program.  The emulators run a
// 386 or later, so the refusal is seen through OLDCPU, the SMOKE fixture
// built to take the path an 8086 or 80286 takes; SMOKE itself shows the
// 386 path reaching the program.  Which instructions run before the check
// is the build's test (tests/build/startup_8086_check.cmake).
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {

TEST(ProcessorCheck, AnOlderProcessorIsRefusedWithExitCodeNineAndNothingChanged) {
    DosBoxRun run("ProcessorCheck.Refusal");
    for (const char* program : {"oldcpu.com", "smoke.com", "vectors.com", "mcbwalk.com"}) run.AddProgram(program);
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command("OLDCPU EXIT 3");
    run.Command("VECTORS");
    run.Command("MCBWALK");
    run.Command("SMOKE EXIT 3");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 6u);

    const DosCommandResult& refused = result.Commands[2];
    EXPECT_EQ(refused.ErrorLevel, 9);
    EXPECT_EQ(refused.Screen, "OLDCPU needs an 80386 or later processor") << "on standard error, and no exit actions";
    EXPECT_EQ(refused.Output, "");
    EXPECT_EQ(result.Commands[3].Output, result.Commands[0].Output) << "a vector changed";
    EXPECT_EQ(result.Commands[4].Output, result.Commands[1].Output) << "the memory chain changed";

    const DosCommandResult& ran = result.Commands[5];
    EXPECT_EQ(ran.ErrorLevel, 3);
    EXPECT_EQ(ran.Screen, "exit action 3\nexit action 2\nexit action 1");
}

}  // namespace
