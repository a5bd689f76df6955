// The main job: the whole system once, in a headless DOSBox.  DIGIFIX
// stands in for the DigiBoard driver with a few boards, TAVRIX goes
// resident over it and reports them, PORTMODE switches port 0 to the
// FOSSIL interface, and CHIRRUP runs on that port (Wildcat port 1) for a
// caller whose keys were fed to the port beforehand: every menu choice,
// then Q.  Prints what each program printed, the caller's side of the
// dialogue, CHIRRUP's local screen, and the checks.  Exit code 0 when
// everything ran and the dialogue is exactly the one the caller's keys
// call for; 1 otherwise, with the reason.
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/chirrup_log.h"
#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/teletype_screen.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

using chirrup_script::CallerScript;

const char kBoards[] = "DIGIFIX 1:4:C800 3:8:D000 5:8:D400";  // 20 channels: TAVRIX takes 24 at most
const char kChirrup[] = "CHIRRUP 1";

// Typed during the block input test's wait: exactly as much as one block
// read takes, so that the Q after it is left for the menu.
const char kTypedDuringTheWait[] =
    "Hello from the caller, typing while CHIRRUP waits.\r"
    "The DigiBoard driver keeps every key in its buffer,\r"
    "and one block read takes them all at the end of the\r"
    "wait: 255 at most, so the q typed after this text\r"
    "is left in the buffer for the menu: Quit Chirrup.\r";

CallerScript Caller() {
    CallerScript caller;
    caller.LineStatus()
        .DropDtr('n')
        .DropDtr('y')
        .Notice()
        .Echo("Hello, CHIRRUP!\x1b")
        .BlockOutput('\r')
        .BlockInput(kTypedDuringTheWait)
        .Quit('q');
    return caller;
}

// TAVRIX hands the DTR calls down as the DigiBoard driver's 0Bh and 13h.
const ChirrupLogView kDigiFixView = {"0E", "0B00", "1301"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void Heading(const std::string& title) { std::printf("\n=== %s ===\n", title.c_str()); }

void PrintCommand(const DosCommandResult& command) {
    std::printf("C:\\>%s\n", command.Line.c_str());
    for (const std::string& line : Lines(command.Output)) std::printf("%s\n", VisibleBytes(line).c_str());
}

// What CHIRRUP sent, line by line; a text that does not end its line
// (the DTR question, the notice) still gets a line of its own here.
void PrintSent(const std::string& sent) {
    std::vector<std::string> lines = Lines(VisibleBytes(sent, true));
    for (const std::string& line : lines) std::printf("  chirrup | %s\n", line.c_str());
}

void PrintTyped(const std::string& typed) {
    if (!typed.empty()) std::printf("  caller  > %s\n", VisibleBytes(typed).c_str());
}

class Checks {
public:
    void Report(bool ok, const std::string& what) {
        std::printf("%s %s\n", ok ? "ok    " : "FAILED", what.c_str());
        if (!ok) failures_.push_back(what);
    }
    bool AllPassed() const { return failures_.empty(); }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    std::vector<std::string> failures_;
};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "main job FAILED: %s\n", reason.c_str());
    return 1;
}

int Run() {
    CallerScript caller = Caller();
    if (sizeof kTypedDuringTheWait - 1 != chirrup_script::kBlockReadMost) {
        return Fail("the text typed during the block input test must be exactly 255 characters");
    }

    DosBoxRun run("MainJob");
    for (const char* program : {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com", "chirrup.com"}) {
        run.AddProgram(program);
    }
    run.AddFile("CALLER.BIN", caller.Keys());
    run.Command(kBoards);                         // 0
    run.Command("TAVRIX");                        // 1
    run.Command("PORTMODE 0 FOSSIL");             // 2
    run.Command("FIXCTL CLEAR", false);           // the log from here on: CHIRRUP's calls only
    run.Command("FIXCTL FEEDFILE 0 CALLER.BIN");  // 3
    run.Command(kChirrup);                        // 4
    run.Command("FIXCTL TX 0");                   // 5
    run.Command("FIXCTL LOG");                    // 6
    enum { kDigiFix, kTavrix, kPortMode, kFeed, kChirrupRun, kTransmitted, kLog, kCommands };

    std::printf("Tavrix main job: DIGIFIX, TAVRIX, PORTMODE and CHIRRUP in a headless DOSBox\n");
    std::printf("(CHIRRUP's block input test waits 10 seconds)\n");
    DosBoxResult result = run.Execute();
    std::printf("DOSBox ran for %.1f s; its files are in %s/C\n", result.Seconds, result.Folder.c_str());
    if (result.TimedOut) return Fail("DOSBox did not finish in time (a program waiting for input that never came?)");
    if (result.Commands.size() != kCommands) return Fail("the run recorded the wrong number of commands");
    const std::vector<DosCommandResult>& c = result.Commands;

    Heading("Start-up: the DigiBoard driver stand-in, TAVRIX's report, the port switch");
    PrintCommand(c[kDigiFix]);
    PrintCommand(c[kTavrix]);
    PrintCommand(c[kPortMode]);
    std::printf("C:\\>%s      (the caller's keys were fed to port 0 before it started)\n", kChirrup);

    std::vector<LoggedCall> log = ParseFixtureLog(c[kLog].Output);
    std::vector<LoggedCall> shared = SharedRecordCalls(log, kDigiFixView);
    std::vector<std::string> statusLines, dtrCalls;
    for (const LoggedCall& call : shared) {
        if (IsStatusCall(call)) {
            statusLines.push_back(StatusLineOf(call));
        } else {
            dtrCalls.push_back(call.In[kLogAX]);
        }
    }
    const std::string& transmitted = c[kTransmitted].Output;
    bool statusFound = statusLines.size() == caller.StatusLines();
    std::string expected = statusFound ? caller.Transmitted(statusLines) : "";
    bool dialogueMatches = statusFound && transmitted == expected;

    Heading("The caller's side of port 0: what the caller typed (>) and what CHIRRUP sent (|)");
    std::printf("  (CR LF is a line break; other control characters show as ^M, ^[ ...)\n");
    if (dialogueMatches) {
        for (const chirrup_script::Exchange& exchange : caller.Exchanges(statusLines)) {
            PrintTyped(exchange.Typed);
            PrintSent(exchange.Sent);
        }
    } else {
        PrintTyped(caller.Keys());
        PrintSent(transmitted);
    }

    Heading("CHIRRUP's local screen when it ended (the last 25 rows)");
    std::printf("+%s\n", std::string(80, '-').c_str());
    for (const std::string& row : Lines(c[kChirrupRun].Screen)) std::printf("|%s\n", VisibleBytes(row).c_str());
    std::printf("+%s\n", std::string(80, '-').c_str());

    Heading("Checks");
    Checks checks;
    bool allEnded = true;
    for (const DosCommandResult& command : c) {
        if (!command.Finished || command.ErrorLevel != 0) {
            allEnded = false;
            checks.Report(false, command.Line + " ended with exit code " + std::to_string(command.ErrorLevel));
        }
    }
    if (allEnded) checks.Report(true, "every program ended with exit code 0");
    checks.Report(c[kTavrix].Output.find("Tavrix Installed OK") != std::string::npos, "TAVRIX is installed");
    checks.Report(Lines(c[kPortMode].Output) == std::vector<std::string>{"Port 0: FOSSIL interface"},
                  "port 0 answers FOSSIL calls");
    checks.Report(statusFound, "the line status call is in the DigiBoard driver's call log");
    checks.Report(dialogueMatches, "port 0 transmitted exactly the dialogue the caller's keys call for (" +
                                       std::to_string(transmitted.size()) + " bytes)" +
                                       (dialogueMatches || !statusFound ? "" : ": " + FirstDifference(transmitted, expected)));
    checks.Report(dtrCalls == std::vector<std::string>{kDigiFixView.LowerDtr, kDigiFixView.RaiseDtr},
                  "DTR went low and back high once, for the caller's y (DigiBoard driver calls 0Bh, 13h)");
    checks.Report(statusFound && c[kChirrupRun].Screen ==
                                     TeletypeScreen(chirrup_script::Announcement(1) + "\r\n" + expected),
                  "the local screen shows the announcement and the same dialogue");
    if (!checks.AllPassed()) {
        std::string reasons;
        for (const std::string& failure : checks.Failures()) reasons += "\n  " + failure;
        return Fail("some checks failed:" + reasons);
    }
    std::printf("\nmain job: everything ran; the whole system works.\n");
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
