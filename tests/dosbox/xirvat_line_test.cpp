// The whole stack on a real line: a program written for the DigiBoard
// driver (DIGISEND) sends through XIRVAT, TAVRIX and DIGIFIX driving COM1,
// and its text reaches the TCP peer at the far end of the line intact and
// in order, its end within three ticks although no program calls.
#include <gtest/gtest.h>

#include <string>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

TEST(XirvatOverComOne, DigiBoardStyleTextArrivesAtTheFarEndIntactAndInOrder) {
    DosBoxRun run("XirvatOverComOne.Text");
    for (const char* program : {"digifix.com", "tavrix.com", "xirvat.com", "portmode.com", "waitcall.com", "digisend.com",
                                "fixctl.com"}) {
        run.AddProgram(program);
    }
    std::string text;
    for (int line = 0; text.size() < 3000; ++line) {
        text += "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.\r\n";
    }
    text += std::string("\0\x1b\x7f\x80\xfe\xff\xff end\r\n", 14);
    run.AddFile("TEXT.TXT", text);
    run.AddFile("EMPTY.TXT", "");
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    // The far end wakes the line up, takes the text, and says it has it:
    // DOSBox must not end while the last bytes are still on their way.
    tcp_caller::CallerScript caller;
    caller.Knock("\r", "Line 0:", 2, 60).WaitFor(" end\r\n", 60).Type("!");
    run.SetCaller(caller);
    run.SetTimeoutSeconds(120);
    run.Command("DIGIFIX COM=1");      // 0
    run.Command("TAVRIX");             // 1
    run.Command("PORTMODE 0 FOSSIL");  // 2
    run.Command("XIRVAT");             // 3
    run.Command("PORTMODE 0 DIGI");    // 4
    run.Command("WAITCALL 0 60");      // 5: through XIRVAT's DigiBoard-style calls
    run.Command("DIGISEND 0 TEXT.TXT 0");  // 6: no status polls after the text
    run.Command("DIGISEND 0 EMPTY.TXT 0 IDLE 3");  // 7: nobody calls for three ticks
    run.Command("WAITCALL 0 60");      // 8: the far end has it all
    run.Command("FIXCTL REENTRY");     // 9
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 10u);
    for (const DosCommandResult& command : result.Commands) {
        EXPECT_TRUE(command.Finished && command.ErrorLevel == 0)
            << command.Line << ": exit code " << command.ErrorLevel << "\n" << command.Output;
    }
    EXPECT_EQ(result.Commands[4].Output, "Port 0: DigiBoard interface (XIRVAT)\r\n");
    EXPECT_NE(result.Commands[7].Output.find("the line took " + std::to_string(text.size()) + " characters"),
              std::string::npos)
        << "XIRVAT held the end of the text\n"
        << result.Commands[7].Output;
    EXPECT_EQ(result.Commands[9].Output, "reentries 0\r\n");
    const tcp_caller::CallerRecord& far = result.Caller;
    ASSERT_TRUE(far.Connected) << far.Failure;
    EXPECT_TRUE(far.ScriptCompleted) << far.Failure;
    EXPECT_TRUE(far.Received == text) << FirstDifference(far.Received, text);
}

}  // namespace
