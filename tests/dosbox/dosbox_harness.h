#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/dosbox/bounded_process.h"
#include "tests/dosbox/dos_platform.h"
#include "tests/dosbox/tcp_caller.h"

// Runs DOS command lines in a headless DOSBox, or in FreeDOS under QEMU
// (TAVRIX_DOS_PLATFORM=freedos, see dos_platform.h), and gives back, for
// each command, its standard output, its errorlevel and the text screen
// after it.
//
//   DosBoxRun run("tavrix_startup");      // a scratch folder of its own
//   run.AddProgram("digifix.com");        // from the DOS build
//   run.AddProgram("tavrix.com");
//   run.Command("DIGIFIX 3:8:D000");      // recorded as command 1
//   run.Command("TAVRIX");                // recorded as command 2
//   DosBoxResult result = run.Execute();
//   result.Commands[1].Output, .ErrorLevel, .Screen
//
// Each command's standard output goes to a file (so it must not need the
// screen), its errorlevel is recorded by a GOTO ladder (ELSAVE.BAT, see
// recording_batch.h), and a dump of the
// text screen follows it.  The screen is cleared before each command.
//
// On FreeDOS, SetDosVersion becomes VERSION= in CONFIG.SYS, a null-modem
// line becomes a QEMU serial port listening on the same TCP port (its
// carrier detect, DSR and CTS read 1 while a peer is connected, and DTR
// and RTS changes do not reach the peer: Line::kSignalled is DOSBox's
// only), and the other DOSBox settings do not apply.
struct DosCommandResult {
    std::string Line;
    bool Finished = false;  // false: the run ended before this command did
    int ErrorLevel = -1;
    std::string Output;
    std::string Screen;  // rows joined by "\n", trailing blanks and empty rows at the end removed
};

struct DosBoxResult {
    std::vector<DosCommandResult> Commands;
    bool TimedOut = false;
    double Seconds = 0;
    std::string Folder;
    tcp_caller::CallerRecord Caller;  // what the caller saw (SetCaller)
    // Reads a file the programs left in the scratch folder ("" when absent).
    std::string ReadFile(const std::string& dosName) const;
};

class DosBoxRun {
public:
    explicit DosBoxRun(const std::string& name);

    void AddProgram(const std::string& comName);  // a file of the DOS build
    void AddFile(const std::string& dosName, const std::string& contents);
    void SetDosVersion(int major, int minor);      // "ver set" before the first command; VERSION= on FreeDOS
    void SetConfig(const std::string& section, const std::string& key, const std::string& value);
    void SetEnvironment(const std::string& name, const std::string& value);
    void SetTimeoutSeconds(int seconds);
    // Record=false: run the line as it stands (no redirect, no errorlevel,
    // no screen dump), for set-up steps and raw batch lines.
    void Command(const std::string& line, bool record = true);

    // COMn (1 to 4) as a null-modem line to a TCP peer on 127.0.0.1: on the
    // given port, or (0) on one that is free now.  Gives back the port.
    enum class Line {
        kTransparent,  // bytes only; DSR and CTS read 1, carrier detect 0
        kCarrier,      // bytes only; carrier detect, DSR and CTS read 1, peer or not (usedtr:1)
        kSignalled,    // each DTR or RTS change reaches the peer as FFh, then bit 0 RTS, bit 1 DTR
                       // (a data byte FFh comes doubled); carrier detect, DSR and CTS read 0
    };
    uint16_t SetNullModem(int com, Line line, uint16_t port = 0);
    // A caller on the last SetNullModem line, running its script while
    // DOSBox runs; Execute gives back what it saw.
    void SetCaller(const tcp_caller::CallerScript& script);

    DosBoxResult Execute();

    const std::string& Folder() const { return folder_; }

private:
    ProcessEnd RunDosBox();
    ProcessEnd RunFreeDos();
    // Starts the emulator, and the caller if there is one, and waits.
    ProcessEnd RunEmulator(const std::vector<std::string>& command, const std::string& logName,
                           const std::vector<std::string>& environment, int timeoutSeconds);

    std::string name_;
    std::string folder_;
    std::vector<std::pair<std::string, bool>> commands_;
    std::vector<std::string> programs_;
    std::map<std::string, std::map<std::string, std::string>> config_;
    std::vector<std::pair<std::string, std::string>> environment_;
    int versionMajor_ = -1, versionMinor_ = 0;
    int timeoutSeconds_ = 60;
    uint16_t nullModemPort_ = 0;
    std::unique_ptr<tcp_caller::CallerScript> caller_;
    tcp_caller::CallerRecord callerRecord_;
};

// Platform-neutral names for the same.
using DosRun = DosBoxRun;
using DosRunResult = DosBoxResult;

// Ends the emulator run in progress (for a signal handler: async-signal-safe).
void StopRunningDosBox();

// Where the DOS build put the .COM files.
std::string DosProgramPath(const std::string& comName);
