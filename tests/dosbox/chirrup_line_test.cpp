// CHIRRUP over TAVRIX over DIGIFIX driving COM1, with a caller at the far
// end of COM1's null-modem line who types at each prompt: what the caller
// receives is the dialogue, byte for byte; the block input test shows what
// the caller typed during the wait; and a drop of DTR reaches the UART
// (and, on a line that signals it, the caller).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/dosbox/chirrup_caller.h"
#include "tests/dosbox/chirrup_log.h"
#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/teletype_screen.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

using chirrup_script::CallerScript;

const ChirrupLogView kDigiFixView = {"0E", "0B00", "1301"};

// The stack on COM1 up to CHIRRUP, which runs after the caller's first key.
enum { kDigiFix, kTavrix, kPortMode, kWaitCall, kChirrup, kLog, kCommands };

DosBoxRun Stack(const std::string& name, DosBoxRun::Line line, const tcp_caller::CallerScript& caller) {
    DosBoxRun run(name);
    for (const char* program : {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com", "waitcall.com", "chirrup.com"}) {
        run.AddProgram(program);
    }
    run.SetNullModem(1, line);
    run.SetCaller(caller);
    run.SetTimeoutSeconds(120);
    run.SetConfig("cpu", "cycles", chirrup_caller::kCyclesTheLineKeepsUpWith);
    run.Command("DIGIFIX COM=1");
    run.Command("TAVRIX");
    run.Command("PORTMODE 0 FOSSIL");
    run.Command("WAITCALL 0 60");
    run.Command("FIXCTL CLEAR", false);
    run.Command("CHIRRUP 1");
    run.Command("FIXCTL LOG");
    return run;
}

void ExpectTheStackRan(const DosBoxResult& result) {
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), static_cast<size_t>(kCommands));
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0)
            << command.Line << ": exit code " << command.ErrorLevel << "\n" << command.Output;
    }
}

std::vector<std::string> StatusLines(const std::vector<LoggedCall>& shared) {
    std::vector<std::string> lines;
    for (const LoggedCall& call : shared) {
        if (IsStatusCall(call)) lines.push_back(StatusLineOf(call));
    }
    return lines;
}

std::vector<std::string> DtrCalls(const std::vector<LoggedCall>& shared) {
    std::vector<std::string> calls;
    for (const LoggedCall& call : shared) {
        if (!IsStatusCall(call)) calls.push_back(call.In[kLogAX]);
    }
    return calls;
}

TEST(ChirrupOverComOne, TheCallerReceivesExactlyTheDialogue) {
    // Typed during the block input test's wait: control characters, DEL
    // and bytes from 80h up among them, far fewer than one read takes.
    const std::string typedDuringTheWait = std::string("AB\r\0\x1b\x7f\x80\xe1\xff typed during the wait", 31);
    // The status and DTR calls come first: the fixture logs only its first
    // hundred or so calls, and the whole dialogue makes more than 300.
    CallerScript dialogue;
    dialogue.TypedAtPrompts()
        .LineStatus()
        .DropDtr('n')
        .DropDtr('y')
        .Ignored(" \x01")
        .Unknown('7')
        .Notice()
        .Echo("Hello, CHIRRUP!\x1b")
        .BlockOutput('k')
        .BlockInput(typedDuringTheWait)
        .Quit('q');
    DosBoxRun run = Stack("ChirrupOverComOne.Dialogue", DosBoxRun::Line::kCarrier,
                          chirrup_caller::TypedOverTheLine(dialogue));
    DosBoxResult result = run.Execute();
    ExpectTheStackRan(result);
    if (HasFatalFailure()) return;
    const tcp_caller::CallerRecord& caller = result.Caller;
    ASSERT_TRUE(caller.Connected) << caller.Failure;
    EXPECT_TRUE(caller.ScriptCompleted) << caller.Failure;

    std::vector<LoggedCall> shared = SharedRecordCalls(ParseFixtureLog(result.Commands[kLog].Output), kDigiFixView);
    std::vector<std::string> statusLines = StatusLines(shared);
    ASSERT_EQ(statusLines.size(), dialogue.StatusLines());
    for (const std::string& line : statusLines) {
        EXPECT_NE(line.find("ax="), std::string::npos);
    }
    std::string expected = dialogue.Transmitted(statusLines);
    EXPECT_TRUE(caller.Received == expected) << FirstDifference(caller.Received, expected);
    EXPECT_NE(caller.Received.find("\r\nTest Complete.  The following was received\r\nAB^M^@^[\x7f\x80\xe1\xff typed"),
              std::string::npos);
    EXPECT_EQ(DtrCalls(shared), (std::vector<std::string>{kDigiFixView.LowerDtr, kDigiFixView.RaiseDtr}));
    EXPECT_EQ(result.Commands[kChirrup].Screen, TeletypeScreen(chirrup_script::Announcement(1) + "\r\n" + expected));
    EXPECT_TRUE(caller.PeerClosed) << "DOSBox closes the line when it ends";
}

// A null-modem line that passes DTR and RTS on: each change comes to the
// caller as FFh and the new state (bit 0 RTS, bit 1 DTR), a data byte FFh
// as FFh FFh.  Carrier detect reads 0 on it, so CHIRRUP takes the first
// key whatever it is, runs that one test and ends.
struct SignalledLine {
    std::string Data;
    struct Change {
        double Seconds;
        size_t AfterByte;  // of Data
        unsigned State;
    };
    std::vector<Change> Changes;
};

SignalledLine Decode(const tcp_caller::CallerRecord& record) {
    SignalledLine line;
    const std::string& bytes = record.Received;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\xff' || i + 1 == bytes.size()) {
            line.Data += bytes[i];
        } else if (bytes[++i] == '\xff') {
            line.Data += '\xff';
        } else {
            line.Changes.push_back({record.ArrivalSeconds[i], line.Data.size(), static_cast<unsigned char>(bytes[i])});
        }
    }
    return line;
}

TEST(ChirrupOverComOne, DroppingDtrShowsAtTheUartAndOnASignallingLine) {
    TAVRIX_ONLY_ON(DosBox, "QEMU's serial socket carries no DTR or RTS changes to the peer");
    CallerScript dialogue;
    dialogue.TypedAtPrompts().DropDtr('y').HangUp();
    // The caller raises its own DTR and RTS first (the UART then sees DSR
    // and CTS), then wakes the line up.
    tcp_caller::CallerScript caller;
    caller.Type("\xff\x03");
    tcp_caller::CallerScript typed = chirrup_caller::TypedOverTheLine(dialogue);
    for (const tcp_caller::Step& step : typed.Steps()) {
        if (step.What == tcp_caller::Step::kKnock) caller.Knock(step.Bytes, step.Awaited, step.Every, step.Seconds);
        if (step.What == tcp_caller::Step::kWaitFor) caller.WaitFor(step.Bytes, step.Seconds);
        if (step.What == tcp_caller::Step::kPause) caller.Pause(step.Seconds);
        if (step.What == tcp_caller::Step::kType) caller.Type(step.Bytes, step.Seconds);
    }
    caller.Pause(1.5);  // DTR goes down and back up after the answer
    DosBoxRun run = Stack("ChirrupOverComOne.Dtr", DosBoxRun::Line::kSignalled, caller);
    DosBoxResult result = run.Execute();
    ExpectTheStackRan(result);
    if (HasFatalFailure()) return;

    std::vector<LoggedCall> shared = SharedRecordCalls(ParseFixtureLog(result.Commands[kLog].Output), kDigiFixView);
    EXPECT_EQ(DtrCalls(shared), (std::vector<std::string>{kDigiFixView.LowerDtr, kDigiFixView.RaiseDtr}));

    SignalledLine line = Decode(result.Caller);
    EXPECT_TRUE(line.Data == dialogue.Transmitted({})) << FirstDifference(line.Data, dialogue.Transmitted({}));
    // After the question: DTR down, then up again half a second later.
    std::vector<SignalledLine::Change> afterQuestion;
    for (const SignalledLine::Change& change : line.Changes) {
        if (change.AfterByte == line.Data.size()) afterQuestion.push_back(change);
    }
    ASSERT_EQ(afterQuestion.size(), 2u) << "signal changes seen: " << line.Changes.size();
    EXPECT_EQ(afterQuestion[0].State & 2, 0u);
    EXPECT_EQ(afterQuestion[1].State & 2, 2u);
    EXPECT_NEAR(afterQuestion[1].Seconds - afterQuestion[0].Seconds, 0.5, 0.2);
    for (const SignalledLine::Change& change : line.Changes) {
        std::printf("DTR/RTS at the caller: %.3f s, after byte %zu: %02X\n", change.Seconds, change.AfterByte, change.State);
    }
}

}  // namespace
