// The entry's own routes against the C++: each driver is run over its
// fixture once as built and once built without them (TAVRIXS, XIRVATS:
// every call takes the C++ path), with the same pseudo-random calls on a
// translated port (CALLSEQ, the timer held off while they run) and the
// same characters waiting for the receives.  Everything either build shows
// must be the same: each call's answer, registers and flags; every call
// the fixture served, registers in and out; the bytes that reached the
// line, after the flushes of held characters; and PORTMODE SHOW.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"

namespace {

// Seeds and lengths, each sequence's fixture log whole: DIGIFIX keeps 111
// calls, FOSSFIX 400.  xirvat's long enough for the flush rule to run by
// received data, by the count of status polls and at the threshold; the
// last two need no data waiting, so they come first.  The fixtures keep
// what they are fed and what they send in one pool: a little at a time.
struct Sequence {
    int Seed;
    int Calls;
    const char* Mix;  // CALLSEQ's: "" for all functions, SENDS or POLLS
    bool Cued;        // characters are queued for the receives first
};

struct Stack {
    const char* Name;
    const char* Fixture;
    const char* Driver;         // as built
    const char* CppOnlyDriver;  // the same sources without the entry's routes
    const char* Mode;           // PORTMODE's and CALLSEQ's word for the translated port
    const char* Interface;
    std::vector<Sequence> Sequences;
};

const Stack kStacks[] = {
    {"Tavrix", "DIGIFIX", "TAVRIX", "TAVRIXS", "FOSSIL", "FOSSIL", {{777, 90, "SENDS", false}, {1, 90, "", true}, {4711, 90, "", false}, {60001, 90, "", true}}},
    {"Xirvat", "FOSSFIX", "XIRVAT", "XIRVATS", "DIGI", "DIGI", {{60001, 380, "SENDS", false}, {777, 330, "POLLS", false}, {1, 330, "", true}, {4711, 330, "", false}}},
};

const char kCued[] =
    "The quick brown fox jumps over the lazy dog; ^M^J\\7F\\00\\FF.";

std::string Lower(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The lower driver is given the caller's carry, parity, auxiliary carry,
// zero and sign; the rest of its flags are the driver's own business and
// differ between a call from the entry and one from the C++.  Addresses
// depend on where a build put things: CALLSEQ's buffer (its segment is the
// first line of its output), and xirvat's output areas and its copy of
// the FOSSIL driver's information, which its block writes and information
// calls name.
std::string LogWithGivenFlags(const std::string& output, const std::string& calls) {
    std::string buffer = calls.substr(0, calls.find('\r')).substr(std::string("BUFFER ").size());
    std::string text;
    for (LoggedCall& call : ParseFixtureLog(output)) {
        call.In[kLogFlags] = call.In[kLogFlags].substr(2);
        for (std::string* side : {call.In, call.Out}) {
            if (side[kLogES] == buffer) {
                side[kLogES] = "BUFFER";
            } else if (call.Function() == "19" || call.Function() == "1B") {
                side[kLogES] = "DRIVER";
                side[kLogDI] = "DRIVER";
            }
        }
        for (const std::string& value : call.In) text += value + " ";
        text += "> ";
        for (const std::string& value : call.Out) text += value + " ";
        text += "\n";
    }
    return text;
}

struct Shown {
    std::vector<std::string> Calls, Logs, Sent, Modes;
};

Shown RunThrough(const Stack& stack, const char* driver) {
    DosBoxRun run(std::string("FastPathEquivalence.") + stack.Name + "." + driver);
    for (const std::string& program : {Lower(stack.Fixture), Lower(driver), std::string("portmode"),
                                       std::string("fixctl"), std::string("callseq")}) {
        run.AddProgram(program + ".com");
    }
    run.SetTimeoutSeconds(240);
    run.Command(std::string(stack.Fixture) + " > NUL", false);
    run.Command(std::string(driver) + " > NUL", false);
    run.Command(std::string("PORTMODE 1 ") + stack.Mode + " > NUL", false);
    run.Command("FIXCTL OPTION 1 2 65535 > NUL", false);  // the line takes every character sent
    for (const auto& [seed, count, mix, cued] : stack.Sequences) {
        if (cued) run.Command(std::string("FIXCTL FEED 1 ") + kCued + " > NUL", false);
        run.Command("FIXCTL CLEAR > NUL", false);
        run.Command(std::string("CALLSEQ ") + stack.Interface + " 1 " + std::to_string(seed) + " " +
                    std::to_string(count) + " " + mix);
        run.Command("FIXCTL LOG");
        run.Command("FIXCTL TX 1");
        run.Command("PORTMODE 1 SHOW");
    }
    DosBoxResult result = run.Execute();
    EXPECT_FALSE(result.TimedOut) << driver;
    Shown shown;
    for (size_t i = 0; i + 3 < result.Commands.size(); i += 4) {
        EXPECT_TRUE(result.Commands[i].Finished) << driver << ": " << result.Commands[i].Line;
        EXPECT_EQ(result.Commands[i].ErrorLevel, 0) << driver << ": " << result.Commands[i].Line;
        // Past the buffer's segment.
        const std::string& calls = result.Commands[i].Output;
        shown.Calls.push_back(calls.substr(std::min(calls.size(), calls.find('\n') + 1)));
        shown.Logs.push_back(LogWithGivenFlags(result.Commands[i + 1].Output, result.Commands[i].Output));
        shown.Sent.push_back(result.Commands[i + 2].Output);
        shown.Modes.push_back(result.Commands[i + 3].Output);
    }
    EXPECT_EQ(shown.Calls.size(), stack.Sequences.size()) << driver;
    return shown;
}

class FastPathEquivalence : public testing::TestWithParam<Stack> {};

TEST_P(FastPathEquivalence, BothBuildsGiveTheSameAnswersCallsBytesAndModes) {
    const Stack& stack = GetParam();
    Shown fast = RunThrough(stack, stack.Driver);
    Shown cpp = RunThrough(stack, stack.CppOnlyDriver);
    ASSERT_EQ(fast.Calls.size(), cpp.Calls.size());
    std::string sent;
    for (const std::string& bytes : fast.Sent) sent += bytes;
    EXPECT_FALSE(sent.empty()) << "no character reached the line";
    for (size_t i = 0; i < fast.Calls.size(); ++i) {
        const Sequence& sequence = stack.Sequences[i];
        SCOPED_TRACE("sequence with seed " + std::to_string(sequence.Seed));
        // A sequence that did nothing would prove nothing.
        EXPECT_GT(fast.Calls[i].size(), 100u * sequence.Calls);
        EXPECT_EQ(fast.Calls[i], cpp.Calls[i]);
        EXPECT_EQ(fast.Logs[i], cpp.Logs[i]);
        EXPECT_EQ(fast.Sent[i], cpp.Sent[i]);
        EXPECT_EQ(fast.Modes[i], cpp.Modes[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoDrivers, FastPathEquivalence, testing::ValuesIn(kStacks),
                         [](const testing::TestParamInfo<Stack>& info) { return std::string(info.param.Name); });

}  // namespace
