// What a lower driver finds on its stack when a driver above it calls
// it inside a request: the flags word an INT would have pushed there,
// interrupts enabled (so a driver that waits with those flags can be
// woken) and the arithmetic flags of the caller's frame, carry included.
// The fixture's log records that word for every call it served.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"

namespace {

struct FlagsCase {
    const char* Call;     // an INT14 command line, on port 0
    const char* Flags;    // In.Flags of every call the fixture served for it
    const char* Functions;  // the functions the fixture served, in order
};

struct StackFlags {
    const char* Name;
    std::vector<std::string> Load;
    std::vector<FlagsCase> Cases;
};

const StackFlags kTavrixFossil = {
    "TavrixFossilMode",
    {"DIGIFIX", "TAVRIX", "PORTMODE 0 FOSSIL"},
    {
        {"INT14 AX=1B00 CX=0013 DX=0000 FL=0001", "0203", "1B 12 1B 0A 0C"},  // five lower calls, carry set
        {"INT14 AX=1B00 CX=0013 DX=0000 FL=0000", "0202", "1B 12 1B 0A 0C"},
        {"INT14 AX=0300 DX=0000 FL=0001", "0203", "03"},
    },
};
const StackFlags kXirvatDigi = {
    "XirvatDigiBoardMode",
    {"FOSSFIX", "XIRVAT", "PORTMODE 0 DIGI"},
    {
        {"INT14 AX=0300 DX=0000 FL=0001", "0203", "03"},
        {"INT14 AX=0A00 DX=0000 FL=0000", "0202", "1B"},
        {"INT14 AX=0A00 DX=0000 FL=0001", "0203", "1B"},
    },
};

class LowerDriverFlags : public testing::TestWithParam<const StackFlags*> {};

TEST_P(LowerDriverFlags, CarryInterruptsOnAndTheCallersArithmeticFlags) {
    const StackFlags& stack = *GetParam();
    DosBoxRun run(std::string("LowerDriverFlags.") + stack.Name);
    for (const char* program : {"digifix.com", "fossfix.com", "tavrix.com", "xirvat.com", "portmode.com", "int14.com",
                                "fixctl.com"}) {
        run.AddProgram(program);
    }
    for (const std::string& load : stack.Load) run.Command(load + " > NUL", false);
    for (const FlagsCase& c : stack.Cases) {
        run.Command("FIXCTL CLEAR", false);
        run.Command(std::string(c.Call) + " > NUL", false);
        run.Command("FIXCTL LOG");
    }
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), stack.Cases.size());
    for (size_t i = 0; i < stack.Cases.size(); ++i) {
        const FlagsCase& c = stack.Cases[i];
        std::vector<LoggedCall> calls = ParseFixtureLog(result.Commands[i].Output);
        std::string functions, flags;
        for (const LoggedCall& call : calls) {
            functions += (functions.empty() ? "" : " ") + call.Function();
            if (call.In[kLogFlags] != c.Flags) flags += " " + call.Function() + ":" + call.In[kLogFlags];
        }
        EXPECT_EQ(functions, c.Functions) << c.Call;
        EXPECT_EQ(flags, "") << c.Call << ": calls that found other flags than " << c.Flags;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, LowerDriverFlags, testing::Values(&kTavrixFossil, &kXirvatDigi),
                         [](const testing::TestParamInfo<const StackFlags*>& info) { return std::string(info.param->Name); });

}  // namespace
