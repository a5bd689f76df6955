// The main job: the whole system once, in a headless DOSBox (or, with
// --platform freedos, in FreeDOS under QEMU), over a real
// serial line.  DIGIFIX stands in for the DigiBoard driver with a few
// boards and drives COM1 for its port 0; TAVRIX goes resident over it and
// reports them, PORTMODE switches port 0 to the FOSSIL interface, and
// CHIRRUP runs on that port (Wildcat port 1) for a caller at the other end
// of COM1, a TCP client that types as a person would over telnet: it waits
// for the menu before each key, pauses, and types keys one by one.  Every
// menu choice, then Q.  Prints what each program printed, the caller's
// side as it arrived, CHIRRUP's local screen, and the checks.  Exit code 0
// when everything ran and the caller received exactly the dialogue its
// keys call for; 1 otherwise, with the reason.
//
// main_job --live [port]: the same set-up with CHIRRUP waiting for a
// person on 127.0.0.1:port (default 2323); see LiveMode.
// --platform dosbox|freedos picks the DOS (default dosbox); the options
// come in any order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tests/dosbox/bounded_process.h"
#include "tests/dosbox/caller_transcript.h"
#include "tests/dosbox/chirrup_caller.h"
#include "tests/dosbox/chirrup_log.h"
#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/loopback_relay.h"
#include "tests/dosbox/program_output.h"
#include "tests/dosbox/fixture_log.h"
#include "tests/dosbox/freedos_qemu.h"
#include "tests/dosbox/teletype_screen.h"
#include "tests/dosbox/visible_bytes.h"

namespace {

using chirrup_script::CallerScript;

// 20 channels (TAVRIX takes 24 at most); COM1 is port 0's line.
const char kBoards[] = "DIGIFIX 1:4:C800 3:8:D000 5:8:D400 COM=1";
const char kChirrup[] = "CHIRRUP 1";
const char kWaitForTheCaller[] = "WAITCALL 0 60";
constexpr uint16_t kLivePort = 2323;

// Typed during the block input test's wait: exactly as much as one block
// read takes.
const char kTypedDuringTheWait[] =
    "Hello from the caller, typing while CHIRRUP waits.\r"
    "The DigiBoard driver keeps every key in its buffer,\r"
    "and one block read takes them all at the end of the\r"
    "wait: 255 at most; the caller waits for the menu\r"
    "after this text, and then it types q: Quit Chirrup\r";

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

void Heading(const std::string& title) { std::printf("\n=== %s ===\n", title.c_str()); }

void PrintCommand(const DosCommandResult& command) {
    std::printf("C:\\>%s\n", command.Line.c_str());
    for (const std::string& line : Lines(command.Output)) std::printf("%s\n", VisibleBytes(line).c_str());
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

const char* Emulator() { return SelectedDosPlatform() == DosPlatform::DosBox ? "DOSBox" : "QEMU"; }
const char* Machine() { return SelectedDosPlatform() == DosPlatform::DosBox ? "a headless DOSBox" : "FreeDOS under QEMU"; }

int Fail(const std::string& reason) {
    std::fprintf(stderr, "main job FAILED: %s\n", reason.c_str());
    return 1;
}

// Programs and their order are the same for the job and the live mode.
enum { kDigiFix, kTavrix, kPortMode, kWaitCall, kChirrupRun, kLog, kCommands };

void SetUpTheSystem(DosBoxRun& run) {
    for (const char* program : {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com", "waitcall.com", "chirrup.com"}) {
        run.AddProgram(program);
    }
    run.Command(kBoards);              // 0
    run.Command("TAVRIX");             // 1
    run.Command("PORTMODE 0 FOSSIL");  // 2
}

void PrintStartUp(const std::vector<DosCommandResult>& c) {
    Heading("Start-up: the DigiBoard driver stand-in on COM1, TAVRIX's report, the port switch");
    PrintCommand(c[kDigiFix]);
    PrintCommand(c[kTavrix]);
    PrintCommand(c[kPortMode]);
}

void PrintLocalScreen(const DosCommandResult& chirrup) {
    Heading("CHIRRUP's local screen when it ended (the last 25 rows)");
    std::printf("+%s\n", std::string(80, '-').c_str());
    for (const std::string& row : Lines(chirrup.Screen)) std::printf("|%s\n", VisibleBytes(row).c_str());
    std::printf("+%s\n", std::string(80, '-').c_str());
}

int Run() {
    CallerScript caller = Caller();
    if (sizeof kTypedDuringTheWait - 1 != chirrup_script::kBlockReadMost) {
        return Fail("the text typed during the block input test must be exactly 255 characters");
    }

    DosBoxRun run("MainJob");
    // Carrier detect reads 1 on this line: CHIRRUP serves only while it does.
    run.SetNullModem(1, DosBoxRun::Line::kCarrier);
    run.SetCaller(chirrup_caller::TypedOverTheLine(caller));
    run.SetTimeoutSeconds(120);
    SetUpTheSystem(run);
    run.SetConfig("cpu", "cycles", chirrup_caller::kCyclesTheLineKeepsUpWith);
    run.Command(kWaitForTheCaller);    // 3: takes the Return that tells the line is up
    run.Command("FIXCTL CLEAR", false);  // the log from here on: CHIRRUP's calls only
    run.Command(kChirrup);             // 4
    run.Command("FIXCTL LOG");         // 5

    std::printf("Tavrix main job: DIGIFIX on COM1, TAVRIX, PORTMODE and CHIRRUP in %s,\n", Machine());
    std::printf("with a caller typing over a TCP connection to COM1 (CHIRRUP's block input test waits 10 seconds)\n");
    DosBoxResult result = run.Execute();
    std::printf("%s ran for %.1f s; its files are in %s/C\n", Emulator(), result.Seconds, result.Folder.c_str());
    const tcp_caller::CallerRecord& line = result.Caller;
    if (result.TimedOut) {
        Heading("The caller's side of COM1 as it arrived");
        PrintCallerTranscript(line, "chirrup");
        return Fail(std::string(Emulator()) +
                    " did not finish in time (a program waiting for input that never came?); the caller: " +
                    (line.Failure.empty() ? "typed every key" : line.Failure));
    }
    if (result.Commands.size() != kCommands) return Fail("the run recorded the wrong number of commands");
    const std::vector<DosCommandResult>& c = result.Commands;

    PrintStartUp(c);
    PrintCommand(c[kWaitCall]);
    std::printf("C:\\>%s      (the dialogue runs on COM1 and on the local screen)\n", kChirrup);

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
    bool statusFound = statusLines.size() == caller.StatusLines();
    std::string expected = statusFound ? caller.Transmitted(statusLines) : "";
    bool dialogueMatches = statusFound && line.Received == expected;

    Heading("The caller's side of COM1 as it arrived: seconds since it connected, what it typed (>), what came (|)");
    std::printf("  (connected %.3f s after %s started; CR LF ends a line; other control characters show as ^M, ^[ ...)\n",
                line.SecondsToConnect, Emulator());
    PrintCallerTranscript(line, "chirrup");

    PrintLocalScreen(c[kChirrupRun]);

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
    checks.Report(Lines(c[kPortMode].Output) == std::vector<std::string>{"Port 0: FOSSIL interface (TAVRIX)"},
                  "port 0 answers FOSSIL calls");
    checks.Report(line.Connected && line.ScriptCompleted,
                  "the caller connected and typed every key at its prompt" + (line.Failure.empty() ? "" : ": " + line.Failure));
    checks.Report(statusFound, "the line status call is in the DigiBoard driver's call log");
    checks.Report(dialogueMatches, "the caller received exactly the dialogue its keys call for (" +
                                       std::to_string(line.Received.size()) + " bytes)" +
                                       (dialogueMatches || !statusFound ? "" : ": " + FirstDifference(line.Received, expected)));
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
    std::printf("\nmain job: everything ran; the whole system works over COM1.\n");
    return 0;
}

extern "C" void StopOnSignal(int) { StopRunningDosBox(); }

// How to connect from this machine: with the client it has (scripts/setup.sh
// installs netcat-openbsd when neither is there).
std::string ConnectCommand(uint16_t port) {
    std::string address = "127.0.0.1 " + std::to_string(port);
    if (OnPath("nc")) return "nc " + address;
    if (OnPath("telnet")) return "telnet " + address;
    return "nc " + address + "        (neither nc nor telnet is installed: apt-get install netcat-openbsd)";
}

// CHIRRUP waits on COM1 for a person: the emulator listens on 127.0.0.1:port,
// WAITCALL waits for the first key (an hour at most), CHIRRUP serves, and
// the job ends when CHIRRUP does, or at Ctrl+C (the emulator is stopped).
int LiveMode(uint16_t port) {
    DosBoxRun run("MainJobLive");
    // QEMU listens on 127.0.0.1 itself; DOSBox would listen on every
    // interface, so it connects to a relay on the loopback instead.
    LoopbackRelay relay;
    if (SelectedDosPlatform() == DosPlatform::DosBox) {
        if (!relay.Listen(port)) return Fail("TCP port " + std::to_string(port) + " on 127.0.0.1 is in use; give another: main-job.sh --live PORT");
        run.SetConfig("serial", "serial1",
                      "nullmodem server:127.0.0.1 port:" + std::to_string(relay.EmulatorPort()) + " usedtr:1 txdelay:0");
        relay.Start();
    } else {
        // The emulator says nothing when it cannot listen: the caller would never get through.
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool free = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0) close(probe);
        if (!free) return Fail("TCP port " + std::to_string(port) + " on 127.0.0.1 is in use; give another: main-job.sh --live PORT");
        run.SetNullModem(1, DosBoxRun::Line::kCarrier, port);
    }
    run.SetTimeoutSeconds(3600 + 120);
    SetUpTheSystem(run);
    run.SetConfig("cpu", "cycles", chirrup_caller::kCyclesTheLineKeepsUpWith);
    run.Command("WAITCALL 0 3600");  // 3
    run.Command(kChirrup);           // 4
    enum { kLiveCommands = kChirrupRun + 1 };

    struct sigaction stop {};
    stop.sa_handler = StopOnSignal;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);

    std::printf("Tavrix main job, live: DIGIFIX on COM1, TAVRIX, PORTMODE 0 FOSSIL, and CHIRRUP 1 waiting for a caller.\n");
    std::printf("%s listens on 127.0.0.1:%u for COM1 a second from now.  Connect from another terminal with\n", Emulator(),
                port);
    std::printf("\n    %s\n\n", ConnectCommand(port).c_str());
    std::printf("and press Return: that tells CHIRRUP you are on the line, and its menu comes.  The job ends\n");
    std::printf("when you quit CHIRRUP (Q), or here with Ctrl+C.\n");
    std::fflush(stdout);
    DosBoxResult result = run.Execute();
    relay.Stop();
    std::printf("\n%s ran for %.1f s; its files are in %s/C\n", Emulator(), result.Seconds, result.Folder.c_str());
    if (result.Commands.size() != kLiveCommands) return Fail("the run recorded the wrong number of commands");
    const std::vector<DosCommandResult>& c = result.Commands;
    PrintStartUp(c);
    if (!c[kChirrupRun].Finished) {
        std::printf("\nCHIRRUP did not end: the run was stopped.\n");
        return 130;
    }
    PrintLocalScreen(c[kChirrupRun]);
    std::printf("\nCHIRRUP ended with exit code %d.\n", c[kChirrupRun].ErrorLevel);
    return c[kChirrupRun].ErrorLevel == 0 ? 0 : 1;
}

// The options, in any order: --platform dosbox|freedos, --live [port],
// --help.  False, with the reason, for anything else.
struct Options {
    bool Help = false;
    bool Live = false;
    long Port = kLivePort;
};

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& reason) {
    bool platformGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--platform") {
            DosPlatform platform;
            if (platformGiven || i + 1 >= args.size() || !ParseDosPlatform(args[i + 1], platform)) {
                reason = "--platform takes dosbox or freedos, once";
                return false;
            }
            SelectDosPlatform(platform);
            platformGiven = true;
            ++i;
        } else if (arg == "--live") {
            if (options.Live) {
                reason = "--live given twice";
                return false;
            }
            options.Live = true;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                char* end = nullptr;
                options.Port = std::strtol(args[i + 1].c_str(), &end, 10);
                if (args[i + 1].empty() || *end != '\0' || options.Port < 1 || options.Port > 65535) {
                    reason = "--live takes a TCP port from 1 to 65535, not " + args[i + 1];
                    return false;
                }
                ++i;
            }
        } else {
            reason = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char kUsage[] = "usage: main_job [--platform dosbox|freedos] [--live [port]] [--help], in any order";
    try {
        Options options;
        std::string reason;
        if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, reason)) {
            return Fail(reason + "; " + kUsage);
        }
        if (options.Help) {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (SelectedDosPlatform() == DosPlatform::FreeDos) {
            std::string missing = FreeDosUnavailable();
            if (!missing.empty()) return Fail("FreeDOS cannot run: " + missing);
        }
        if (options.Live) return LiveMode(static_cast<uint16_t>(options.Port));
        return Run();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
