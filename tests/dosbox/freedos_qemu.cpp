#include "tests/dosbox/freedos_qemu.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/dosbox/bounded_process.h"

namespace fs = std::filesystem;

namespace {

// Drive C: is a hard disk of 8 MiB, 16 heads and 63 sectors a track, with
// one FAT partition from the second track on.
constexpr uint32_t kHeads = 16, kSectorsPerTrack = 63, kCylinders = 16;
constexpr uint32_t kDiskSectors = kCylinders * kHeads * kSectorsPerTrack;
constexpr uint32_t kPartitionStart = kSectorsPerTrack;

void PutChs(uint8_t* at, uint32_t lba) {
    uint32_t cylinder = lba / (kHeads * kSectorsPerTrack);
    at[0] = static_cast<uint8_t>(lba / kSectorsPerTrack % kHeads);
    at[1] = static_cast<uint8_t>(((cylinder >> 2) & 0xC0) | (lba % kSectorsPerTrack + 1));
    at[2] = static_cast<uint8_t>(cylinder);
}

void PutLong(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void WritePartitionedDisk(const fs::path& path) {
    std::vector<uint8_t> mbr(512);
    uint8_t* entry = &mbr[0x1BE];
    entry[0] = 0x80;  // active
    PutChs(entry + 1, kPartitionStart);
    entry[4] = 0x01;  // FAT12
    PutChs(entry + 5, kDiskSectors - 1);
    PutLong(entry + 8, kPartitionStart);
    PutLong(entry + 12, kDiskSectors - kPartitionStart);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    std::ofstream disk(path, std::ios::binary);
    disk.write(reinterpret_cast<const char*>(mbr.data()), static_cast<std::streamsize>(mbr.size()));
    disk.seekp(static_cast<std::streamoff>(kDiskSectors) * 512 - 1);
    disk.put(0);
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

bool FreeDosSkipped() { return FreeDosImagePath() == "none"; }

std::string FreeDosUnavailable() {
    if (FreeDosSkipped()) return "TAVRIX_FREEDOS_IMAGE=none";
    std::string image = FreeDosImagePath();
    if (!fs::is_regular_file(image)) {
        return "no FreeDOS image at " + image + " (the tests' own is tests/platform/freedos/freedos-boot-1440k.img; " +
               "TAVRIX_FREEDOS_IMAGE names another, or none to skip the FreeDOS tests)";
    }
    for (const char* tool : {"qemu-system-i386", "mcopy"}) {
        if (!OnPath(tool)) {
            return std::string(tool) + " not found: install qemu-system-x86 and mtools (scripts/setup.sh does)";
        }
    }
    return "";
}

// The floppy boots FreeDOS with our CONFIG.SYS and AUTOEXEC.BAT; the
// run's files are on drive C:, where DOSBox has them too.
std::vector<std::string> PrepareFreeDos(const FreeDosBoot& boot) {
    std::string missing = FreeDosUnavailable();
    if (!missing.empty()) throw std::runtime_error("FreeDOS cannot run: " + missing);
    fs::path folder = boot.Folder;
    fs::path image = folder / "freedos.img";
    fs::copy_file(FreeDosImagePath(), image, fs::copy_options::overwrite_existing);
    fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(folder / "CONFIG.SYS", std::ios::binary) << ConfigSys(boot);
    std::ofstream(folder / "AUTOEXEC.BAT", std::ios::binary) << "@echo off\r\nC:\r\ncall RUN.BAT\r\nQEXIT\r\n";
    Mtools({"mcopy", "-o", "-i", image.string(), (folder / "CONFIG.SYS").string(), (folder / "AUTOEXEC.BAT").string(),
            "::/"},
           boot, "put CONFIG.SYS and AUTOEXEC.BAT on the boot floppy");

    fs::path disk = folder / "drive-c.img";
    std::string partition = disk.string() + "@@" + std::to_string(kPartitionStart * 512);
    WritePartitionedDisk(disk);
    Mtools({"mformat", "-i", partition, "-T", std::to_string(kDiskSectors - kPartitionStart), "-h",
            std::to_string(kHeads), "-s", std::to_string(kSectorsPerTrack), "-H", std::to_string(kPartitionStart), "::"},
           boot, "format drive C:");
    fs::path drive = boot.Drive;
    std::vector<std::string> copyIn = {"mcopy", "-o", "-i", partition};
    for (const auto& entry : fs::directory_iterator(drive)) copyIn.push_back(entry.path().string());
    copyIn.push_back("::/");
    Mtools(copyIn, boot, "copy the programs onto drive C:");

    // TCG, not KVM: real mode under this machine's KVM took 20 s to boot.
    std::vector<std::string> qemu = {"qemu-system-i386", "-accel", "tcg", "-m", "16", "-display", "none",
                                     "-nic", "none", "-parallel", "none", "-no-reboot",
                                     "-drive", "file=" + image.string() + ",format=raw,if=floppy",
                                     "-drive", "file=" + disk.string() + ",format=raw,if=ide,index=0", "-boot", "a",
                                     "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"};
    if (boot.SerialPorts.empty()) {
        qemu.insert(qemu.end(), {"-serial", "none"});
    }
    for (const std::string& port : boot.SerialPorts) qemu.insert(qemu.end(), {"-serial", port});
    return qemu;
}

void CollectFreeDos(const FreeDosBoot& boot) {
    fs::path drive = boot.Drive;
    std::string partition = (fs::path(boot.Folder) / "drive-c.img").string() + "@@" + std::to_string(kPartitionStart * 512);
    // What the programs left, in place of what went in.
    for (const auto& entry : fs::directory_iterator(drive)) fs::remove_all(entry.path());
    Mtools({"mcopy", "-n", "-o", "-i", partition, "::/*", drive.string()}, boot, "copy the files off drive C:");
}
