#include "tests/dosbox/dosbox_harness.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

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

}  // namespace

std::string DosProgramPath(const std::string& comName) { return std::string(TAVRIX_DOS_BIN) + "/" + comName; }

std::string DosBoxResult::ReadFile(const std::string& dosName) const { return Slurp(fs::path(Folder) / "C" / Upper(dosName)); }

DosBoxRun::DosBoxRun(const std::string& name) : name_(name) {
    folder_ = std::string(TAVRIX_DOSBOX_RUNS) + "/" + name;
    fs::remove_all(folder_);
    fs::create_directories(fs::path(folder_) / "C");
    AddProgram("scrdump.com");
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
    if (pid > 0) kill(pid, SIGTERM);  // timeout passes it on, and kills DOSBox 5 s later if need be
}

DosBoxResult DosBoxRun::Execute() {
    fs::path drive = fs::path(folder_) / "C";
    // The batch file does the work; the autoexec only mounts and calls it,
    // so DOSBox's own start-up lines never reach a recorded screen.
    std::ostringstream batch;
    batch << "@echo off\r\n";
    for (auto& [name, value] : environment_) batch << "set " << name << "=" << value << "\r\n";
    int n = 0;
    for (auto& [line, record] : commands_) {
        if (!record) {
            batch << line << "\r\n";
            continue;
        }
        ++n;
        batch << "cls\r\n" << line << " > OUT" << n << ".TXT\r\n";
        // IF ERRORLEVEL n is true for n and above: test from the top down.
        for (int level = 255; level >= 1; --level) batch << "if errorlevel " << level << " goto E" << n << "_" << level << "\r\n";
        batch << "echo 0 > EL" << n << ".TXT\r\ngoto D" << n << "\r\n";
        for (int level = 255; level >= 1; --level) {
            batch << ":E" << n << "_" << level << "\r\necho " << level << " > EL" << n << ".TXT\r\ngoto D" << n << "\r\n";
        }
        batch << ":D" << n << "\r\nSCRDUMP > SCR" << n << ".TXT\r\n";
    }
    std::ofstream(drive / "RUN.BAT", std::ios::binary) << batch.str();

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

    // timeout -k: one run was seen to hang on a signal and ignore SIGTERM.
    std::string seconds = std::to_string(timeoutSeconds_);
    std::string logPath = (fs::path(folder_) / "dosbox.log").string();
    std::vector<std::string> args = {"timeout", "-k", "5", seconds, "dosbox", "-conf", confPath.string(), "-noconsole"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("SDL_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0) envStrings.push_back(entry);
    }
    envStrings.push_back("SDL_VIDEODRIVER=dummy");
    envStrings.push_back("SDL_AUDIODRIVER=dummy");
    envStrings.push_back("HOME=" + folder_);  // DOSBox writes its own config under HOME
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data()) != 0) {
        throw std::runtime_error("cannot start dosbox (is it installed?)");
    }
    posix_spawn_file_actions_destroy(&actions);
    gRunning = pid;
    // The caller tries to connect from now on; DOSBox's line listens a
    // moment later, during its start-up.
    std::unique_ptr<tcp_caller::TcpCaller> caller;
    if (caller_) caller = std::make_unique<tcp_caller::TcpCaller>(nullModemPort_, *caller_, timeoutSeconds_, timeoutSeconds_ + 5);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    gRunning = 0;

    DosBoxResult result;
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.TimedOut = WIFEXITED(status) && (WEXITSTATUS(status) == 124 || WEXITSTATUS(status) == 137);
    result.Folder = folder_;
    if (caller) result.Caller = caller->Finish();
    n = 0;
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
