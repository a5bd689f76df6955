// xirvat's break lasts ten timer ticks, waited for on the BIOS tick count.
// With the timer's interrupt masked at the interrupt controller the count
// stands still; the break must end all the same, with the break set and
// cleared at the FOSSIL driver and every register as the caller passed it
// (the function returns nothing).  Unmasked, the same call is timed by the
// tick again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/program_output.h"

namespace {

TEST(BreakStoppedTimer, XirvatsBreakEndsWithTheTimerMaskedAndGivesBackTheCallersRegisters) {
    DosBoxRun run("BreakStoppedTimer.Xirvat");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com", "int14.com", "irqstate.com"}) {
        run.AddProgram(program);
    }
    run.SetTimeoutSeconds(120);  // twice that on QEMU; the checks that end the wait take seconds on DOSBox, tens on QEMU
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("FIXCTL CLEAR", false);
    run.Command("INT14 AX=075A BX=B1B1 CX=C1C1 DX=0000 SI=5151 DI=D1D1 BP=B0B0 FL=0AD7 PICMASK=01");  // 0
    run.Command("IRQSTATE");                                                                       // 1
    run.Command("FIXCTL LOG");                                                                     // 2
    run.Command("INT14 AX=0700 DX=0000 PICMASK=00");                                               // 3
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut) << "the break did not end with the timer stopped";
    ASSERT_EQ(result.Commands.size(), 4u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0) << command.Line << ": " << command.Output;
    }

    const std::string& masked = result.Commands[0].Output;
    EXPECT_EQ(Field(masked, "TICKS"), "0") << "the timer ran during the call:\n" << masked;
    std::vector<std::string> registers;
    for (const char* name : {"AX", "BX", "CX", "DX", "SI", "DI", "BP"}) registers.push_back(Register(masked, name));
    EXPECT_EQ(registers, (std::vector<std::string>{"075A", "B1B1", "C1C1", "0000", "5151", "D1D1", "B0B0"})) << masked;
    EXPECT_EQ(std::stoul(Register(masked, "FL"), nullptr, 16) & 0x0FD5, 0x0AD5u) << masked;
    EXPECT_EQ(std::stoul(Field(result.Commands[1].Output, "PIC21"), nullptr, 16) & 0x01, 0u)
        << "the timer was left masked:\n" << result.Commands[1].Output;

    // The break went on and off at the FOSSIL driver, on port 0.
    std::vector<std::string> lower;
    for (const LoggedCall& call : ParseFixtureLog(result.Commands[2].Output)) {
        lower.push_back(call.In[kLogAX] + " " + call.In[kLogDX]);
    }
    EXPECT_EQ(lower, (std::vector<std::string>{"1A01 0000", "1A00 0000"})) << result.Commands[2].Output;

    // With the timer running the break lasts its ten ticks.
    EXPECT_GE(std::stoul(Field(result.Commands[3].Output, "TICKS")), 10u) << result.Commands[3].Output;
}

}  // namespace
