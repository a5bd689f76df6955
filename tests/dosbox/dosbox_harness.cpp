#include "tests/dosbox/dosbox_harness.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/dosbox/bounded_process.h"
#include "tests/dosbox/dos_platform.h"
#include "tests/dosbox/freedos_qemu.h"
#include "tests/dosbox/recording_batch.h"

namespace fs = std::filesystem;

namespace {

std::atomic<pid_t> gRunning{0};

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TidyScreen(const std::string& dump) {
    std::string screen;
    for (char c : dump) {
        if (c != '\r') screen.push_back(c);
    }
    while (!screen.empty() && (screen.back() == '\n' || screen.back() == ' ')) screen.pop_back();
    return screen;
}

// "nullmodem port:5000 transparent:1" gives "5000"; anything else "".
std::string NullModemPort(const std::string& setting) {
    if (setting.rfind("nullmodem", 0) != 0) return "";
    std::istringstream words(setting);
    for (std::string word; words >> word;) {
        if (word.rfind("port:", 0) == 0) return word.substr(5);
    }
    return "";
}

// TAVRIX_FREEDOS_IMAGE=none skips the FreeDOS tests (scripts/all-tests.sh
// counts the skips by this line).  Otherwise a FreeDOS run that cannot
// happen fails its test, saying why (PrepareFreeDos).
class FreeDosAvailable : public ::testing::Environment {
public:
    void SetUp() override {
        if (SelectedDosPlatform() == DosPlatform::FreeDos && FreeDosSkipped()) {
            GTEST_SKIP() << "FreeDOS tests skipped (TAVRIX_FREEDOS_IMAGE=none)";
        }
    }
};
[[maybe_unused]] ::testing::Environment* const gFreeDosAvailable =
    ::testing::AddGlobalTestEnvironment(new FreeDosAvailable);

}  // namespace

std::string DosProgramPath(const std::string& comName) { return std::string(TAVRIX_DOS_BIN) + "/" + comName; }

std::string DosBoxResult::ReadFile(const std::string& dosName) const { return Slurp(fs::path(Folder) / "C" / Upper(dosName)); }

DosBoxRun::DosBoxRun(const std::string& name) : name_(name) {
    // Both platforms' runs of a test may go on side by side.
    bool freeDos = SelectedDosPlatform() == DosPlatform::FreeDos;
    folder_ = std::string(TAVRIX_DOSBOX_RUNS) + "/" + (freeDos ? "FreeDOS." : "") + name;
    fs::remove_all(folder_);
    fs::create_directories(fs::path(folder_) / "C");
    AddProgram("scrdump.com");
    if (freeDos) AddProgram("qexit.com");
    SetConfig("sdl", "fullscreen", "false");
    SetConfig("dosbox", "machine", "svga_s3");
    SetConfig("dosbox", "memsize", "16");
    SetConfig("cpu", "core", "normal");
    SetConfig("cpu", "cycles", "fixed 20000");
    SetConfig("mixer", "nosound", "true");
    SetConfig("speaker", "pcspeaker", "false");
    SetConfig("speaker", "tandy", "off");
    SetConfig("speaker", "disney", "false");
    SetConfig("serial", "serial1", "disabled");
    SetConfig("serial", "serial2", "disabled");
    SetConfig("dos", "ems", "false");
}

void DosBoxRun::AddProgram(const std::string& comName) {
    fs::copy_file(DosProgramPath(comName), fs::path(folder_) / "C" / Upper(comName), fs::copy_options::overwrite_existing);
}

void DosBoxRun::AddFile(const std::string& dosName, const std::string& contents) {
    std::ofstream(fs::path(folder_) / "C" / Upper(dosName), std::ios::binary) << contents;
}

void DosBoxRun::SetDosVersion(int major, int minor) {
    versionMajor_ = major;
    versionMinor_ = minor;
}

void DosBoxRun::SetConfig(const std::string& section, const std::string& key, const std::string& value) {
    config_[section][key] = value;
}

void DosBoxRun::SetEnvironment(const std::string& name, const std::string& value) { environment_.emplace_back(name, value); }

void DosBoxRun::SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

void DosBoxRun::Command(const std::string& line, bool record) { commands_.emplace_back(line, record); }

uint16_t DosBoxRun::SetNullModem(int com, Line line, uint16_t port) {
    if (port == 0) port = tcp_caller::FreeTcpPort();
    const char* mode = line == Line::kTransparent ? " transparent:1" : line == Line::kCarrier ? " usedtr:1" : "";
    // txdelay:0: each byte goes out as the UART sends it, not gathered.
    SetConfig("serial", "serial" + std::to_string(com), "nullmodem port:" + std::to_string(port) + mode + " txdelay:0");
    nullModemPort_ = port;
    return port;
}

void DosBoxRun::SetCaller(const tcp_caller::CallerScript& script) {
    caller_ = std::make_unique<tcp_caller::CallerScript>(script);
}

void StopRunningDosBox() {
    pid_t pid = gRunning;
    if (pid > 0) kill(pid, SIGTERM);  // timeout passes it on, and kills the emulator 5 s later if need be
}

ProcessEnd DosBoxRun::RunEmulator(const std::vector<std::string>& command, const std::string& logName,
                                  const std::vector<std::string>& environment, int timeoutSeconds) {
    BoundedProcess process;
    if (!process.Start(command, timeoutSeconds, (fs::path(folder_) / logName).string(), environment)) {
        throw std::runtime_error("cannot start timeout (coreutils)");
    }
    gRunning = process.Pid();
    // The caller tries to connect from now on; the emulator's line listens
    // a moment later, during its start-up.
    std::unique_ptr<tcp_caller::TcpCaller> caller;
    if (caller_) caller = std::make_unique<tcp_caller::TcpCaller>(nullModemPort_, *caller_, timeoutSeconds, timeoutSeconds + 5);
    ProcessEnd end = process.Wait();
    gRunning = 0;
    callerRecord_ = caller ? caller->Finish() : tcp_caller::CallerRecord{};
    if (end.ExitCode == 126 || end.ExitCode == 127) {
        throw std::runtime_error("cannot start " + command[0] + " (is it installed?)");
    }
    return end;
}

ProcessEnd DosBoxRun::RunDosBox() {
    fs::path drive = fs::path(folder_) / "C";
    std::ostringstream conf;
    for (auto& [section, entries] : config_) {
        conf << "[" << section << "]\n";
        for (auto& [key, value] : entries) conf << key << "=" << value << "\n";
    }
    conf << "[autoexec]\n@echo off\nmount c \"" << fs::absolute(drive).string() << "\"\nc:\n";
    if (versionMajor_ >= 0) conf << "ver set " << versionMajor_ << " " << versionMinor_ << "\n";
    conf << "call RUN.BAT\nexit\n";
    fs::path confPath = fs::path(folder_) / "dosbox.conf";
    std::ofstream(confPath) << conf.str();

    std::vector<std::string> environment = EnvironmentWithout({"SDL_", "DISPLAY="});
    environment.push_back("SDL_VIDEODRIVER=dummy");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("HOME=" + folder_);  // DOSBox writes its own config under HOME
    return RunEmulator({"dosbox", "-conf", confPath.string(), "-noconsole"}, "dosbox.log", environment, timeoutSeconds_);
}

// DOSBox's nullmodem listens on a TCP port for COM1 and COM2; QEMU's
// serial ports listen on the same ones.
ProcessEnd DosBoxRun::RunFreeDos() {
    FreeDosBoot boot;
    boot.Folder = folder_;
    boot.Drive = (fs::path(folder_) / "C").string();
    boot.VersionMajor = versionMajor_;
    boot.VersionMinor = versionMinor_;
    std::string com1 = NullModemPort(config_["serial"]["serial1"]);
    std::string com2 = NullModemPort(config_["serial"]["serial2"]);
    auto listener = [](const std::string& port) {
        return port.empty() ? std::string("none") : "tcp:127.0.0.1:" + port + ",server=on,wait=off";
    };
    if (!com1.empty() || !com2.empty()) boot.SerialPorts.push_back(listener(com1));
    if (!com2.empty()) boot.SerialPorts.push_back(listener(com2));
    // QEMU keeps the host's time: on a busy host a run takes longer than
    // DOSBox's, whose time is its instructions.
    ProcessEnd end = RunEmulator(PrepareFreeDos(boot), "qemu.log", EnvironmentWithout({"DISPLAY="}), 2 * timeoutSeconds_);
    CollectFreeDos(boot);
    return end;
}

DosBoxResult DosBoxRun::Execute() {
    fs::path drive = fs::path(folder_) / "C";
    // The batch file does the work; the autoexec only calls it, so the
    // emulator's own start-up lines never reach a recorded screen.
    std::ofstream(drive / "RUN.BAT", std::ios::binary) << RecordingBatch(environment_, commands_);
    std::ofstream(drive / kErrorLevelRecorderName, std::ios::binary) << ErrorLevelRecorder();

    ProcessEnd end = SelectedDosPlatform() == DosPlatform::DosBox ? RunDosBox() : RunFreeDos();

    DosBoxResult result;
    result.Seconds = end.Seconds;
    result.TimedOut = end.TimedOut;
    result.Folder = folder_;
    result.Caller = callerRecord_;
    int n = 0;
    for (auto& [line, record] : commands_) {
        if (!record) continue;
        ++n;
        DosCommandResult c;
        c.Line = line;
        std::string level = Slurp(drive / ("EL" + std::to_string(n) + ".TXT"));
        c.Finished = !level.empty();
        if (c.Finished) c.ErrorLevel = std::stoi(level);
        c.Output = Slurp(drive / ("OUT" + std::to_string(n) + ".TXT"));
        c.Screen = TidyScreen(Slurp(drive / ("SCR" + std::to_string(n) + ".TXT")));
        result.Commands.push_back(c);
    }
    return result;
}
