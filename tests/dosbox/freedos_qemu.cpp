#include "tests/dosbox/freedos_qemu.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The boot files stay on the image; everything else travels.
bool IsBootFile(const std::string& name) { return name == "KERNEL.SYS" || name == "COMMAND.COM"; }

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::vector<std::string> ToolEnvironment() {
    std::vector<std::string> environment = EnvironmentWithout({"MTOOLS"});
    environment.push_back("MTOOLS_SKIP_CHECK=1");
    return environment;
}

void Mtools(const std::vector<std::string>& command, const FreeDosBoot& boot, const std::string& what) {
    std::string log = (fs::path(boot.Folder) / "mtools.log").string();
    ProcessEnd end = RunBounded(command, 30, log, ToolEnvironment());
    if (!end.Started || end.ExitCode != 0) {
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        throw std::runtime_error("mtools could not " + what + ": " + text.str());
    }
}

// SWITCHES=/F /N: no pause and no F5/F8 prompt at boot.  No HIMEM on the
// floppy, so DOS stays low and the chain starts in conventional memory.
std::string ConfigSys(const FreeDosBoot& boot) {
    std::ostringstream config;
    config << "SWITCHES=/F /N\r\nFILES=20\r\nBUFFERS=20\r\n";
    if (boot.VersionMajor >= 0) config << "VERSION=" << boot.VersionMajor << "." << boot.VersionMinor << "\r\n";
    config << "SHELL=A:\\COMMAND.COM /E:512 /P\r\n";
    return config.str();
}

}  // namespace

std::string FreeDosImagePath() {
    const char* image = std::getenv("TAVRIX_FREEDOS_IMAGE");
    return image && *image ? image : TAVRIX_FREEDOS_DEFAULT_IMAGE;
}

std::string FreeDosUnavailable() {
    std::string image = FreeDosImagePath();
    if (!fs::is_regular_file(image)) {
        return "no FreeDOS image at " + image +
               ": set TAVRIX_FREEDOS_IMAGE to the FreeDOS boot floppy image to run the FreeDOS tests";
    }
    for (const char* tool : {"qemu-system-i386", "mcopy"}) {
        if (!OnPath(tool)) {
            return std::string(tool) + " not found: install qemu-system-x86 and mtools to run the FreeDOS tests";
        }
    }
    return "";
}

ProcessEnd BootFreeDos(const FreeDosBoot& boot) {
    fs::path image = fs::path(boot.Folder) / "freedos.img";
    fs::copy_file(FreeDosImagePath(), image, fs::copy_options::overwrite_existing);
    fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write);
    fs::path drive = boot.Drive;
    std::ofstream(drive / "CONFIG.SYS", std::ios::binary) << ConfigSys(boot);
    std::ofstream(drive / "AUTOEXEC.BAT", std::ios::binary) << "@echo off\r\ncall RUN.BAT\r\nQEXIT\r\n";

    std::vector<std::string> copyIn = {"mcopy", "-o", "-i", image.string()};
    for (const auto& entry : fs::directory_iterator(drive)) copyIn.push_back(entry.path().string());
    copyIn.push_back("::/");
    Mtools(copyIn, boot, "copy the programs onto the image");

    // TCG, not KVM: real mode under this machine's KVM took 20 s to boot.
    std::vector<std::string> qemu = {"qemu-system-i386", "-accel", "tcg", "-m", "16", "-display", "none",
                                     "-nic", "none", "-parallel", "none", "-no-reboot",
                                     "-drive", "file=" + image.string() + ",format=raw,if=floppy", "-boot", "a",
                                     "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"};
    if (boot.SerialPorts.empty()) {
        qemu.insert(qemu.end(), {"-serial", "none"});
    }
    for (const std::string& port : boot.SerialPorts) qemu.insert(qemu.end(), {"-serial", port});
    std::string log = (fs::path(boot.Folder) / "qemu.log").string();
    ProcessEnd end = RunBounded(qemu, boot.TimeoutSeconds, log, EnvironmentWithout({"DISPLAY="}));
    if (!end.Started || end.ExitCode == 126 || end.ExitCode == 127) {
        throw std::runtime_error("cannot start qemu-system-i386 (is qemu-system-x86 installed?)");
    }

    // What the programs left, in place of what went in.
    for (const auto& entry : fs::directory_iterator(drive)) fs::remove_all(entry.path());
    Mtools({"mcopy", "-n", "-o", "-i", image.string(), "::/*", drive.string()}, boot, "copy the files off the image");
    for (const auto& entry : fs::directory_iterator(drive)) {
        if (IsBootFile(entry.path().filename().string())) fs::remove(entry.path());
    }
    return end;
}
