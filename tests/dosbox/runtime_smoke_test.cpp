// The run time proved in DOSBox with the smoke program.
#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"

namespace {

const char kActionsInReverse[] = "exit action 3\nexit action 2\nexit action 1";

TEST(RuntimeSmoke, ExitCodesComeBackAsErrorlevelsAfterTheExitActions) {
    DosBoxRun run("RuntimeSmoke.ExitCodes");
    run.AddProgram("smoke.com");
    for (int code : {0, 1, 2, 101, 255}) run.Command("SMOKE EXIT " + std::to_string(code));
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 5u);
    int expected[] = {0, 1, 2, 101, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(result.Commands[i].ErrorLevel, expected[i]) << result.Commands[i].Line;
        EXPECT_EQ(result.Commands[i].Screen, kActionsInReverse) << result.Commands[i].Line;
    }
}

TEST(RuntimeSmoke, RunTimeErrorsEndThroughTheExitActions) {
    DosBoxRun run("RuntimeSmoke.RunTimeErrors");
    run.AddProgram("smoke.com");
    run.Command("SMOKE RTE");
    run.Command("SMOKE WRITEERR");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 203);
    EXPECT_EQ(result.Commands[0].Screen, std::string("Runtime error 203\n") + kActionsInReverse);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 101);
    EXPECT_EQ(result.Commands[1].Screen, std::string("Runtime error 101\n") + kActionsInReverse);
    EXPECT_EQ(result.Commands[1].Output, "");
}

TEST(RuntimeSmoke, ParametersEnvironmentAndProgramPath) {
    DosBoxRun run("RuntimeSmoke.Parameters");
    run.AddProgram("smoke.com");
    run.SetEnvironment("SMOKEVAR", "hello world");
    run.Command("SMOKE ARGS  one\ttwo   $1F");
    run.Command("SMOKE INT");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[0].Output,
              "count=4\r\n[ARGS]\r\n[one]\r\n[two]\r\n[$1F]\r\nSMOKEVAR=[hello world]\r\nPATH=[C:\\SMOKE.COM]\r\n");
    // INT 21h AH=30h gives the version as the kernel reports it unless told
    // otherwise: 5.0 for DOSBox, 7.10 for FreeDOS.
    EXPECT_EQ(result.Commands[1].Output, SelectedDosPlatform() == DosPlatform::DosBox ? "version=0005\r\n" : "version=0A07\r\n");
}

// WaitMilliseconds is accurate to the BIOS wait's 976-microsecond steps;
// seen through the 18.2 Hz tick count a wait of n ms must last
// n * 18.2 / 1000 ticks, give or take one tick of measurement.
TEST(RuntimeSmoke, MillisecondWaitKeepsTime) {
    DosBoxRun run("RuntimeSmoke.Wait");
    run.AddProgram("smoke.com");
    run.Command("SMOKE WAIT 500");
    run.Command("SMOKE WAIT 2000");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    auto ticks = [&](int i) { return std::stoi(result.Commands[i].Output.substr(6)); };
    // QEMU's clock is the host's: on a busy host a wait may end late (by
    // a second of 2 seen under full load), never early.
    const double late = SelectedDosPlatform() == DosPlatform::DosBox ? 0 : 20;
    EXPECT_GE(ticks(0), 9.1 - 1.2) << result.Commands[0].Output;
    EXPECT_LE(ticks(0), 9.1 + 1.2 + late) << result.Commands[0].Output;
    EXPECT_GE(ticks(1), 36.4 - 1.5) << result.Commands[1].Output;
    EXPECT_LE(ticks(1), 36.4 + 1.5 + late) << result.Commands[1].Output;
}

TEST(RuntimeSmoke, DosVersionCanBeSetPerRun) {
    DosBoxRun run("RuntimeSmoke.Version");
    run.AddProgram("smoke.com");
    run.SetDosVersion(10, 0);
    run.Command("SMOKE INT");
    DosBoxResult result = run.Execute();
    EXPECT_EQ(result.Commands[0].Output, "version=000A\r\n");
}

}  // namespace
