#pragma once
#include <string>
#include <vector>


// Boots a copy of the FreeDOS boot floppy in QEMU with the files of a run
// folder on a hard disk C:, and puts what the programs left on C: back
// into that folder.  AUTOEXEC.BAT calls the run's RUN.BAT and then QEXIT,
// which ends QEMU through its debug-exit port.
struct FreeDosBoot {
    std::string Folder;  // the run's scratch folder: the image goes here
    std::string Drive;   // its files go onto C: and come back here
    int VersionMajor = -1, VersionMinor = 0;  // VERSION= in CONFIG.SYS when set
    // QEMU -serial arguments for COM1, COM2..., e.g.
    // "tcp:127.0.0.1:P,server=on,wait=off"; none when empty.
    std::vector<std::string> SerialPorts;
};

// The FreeDOS boot floppy: TAVRIX_FREEDOS_IMAGE, or the one that comes
// with the tests (tests/platform/freedos).
std::string FreeDosImagePath();
// TAVRIX_FREEDOS_IMAGE=none: the FreeDOS tests are not to run.
bool FreeDosSkipped();
// Why FreeDOS runs cannot happen here, in one line, or "" when they can.
std::string FreeDosUnavailable();

// Makes the disks and gives back the QEMU command line that boots them;
// throws, saying why, when FreeDOS cannot run here.
std::vector<std::string> PrepareFreeDos(const FreeDosBoot& boot);
// After QEMU has ended: the files of drive C: back into boot.Drive.
void CollectFreeDos(const FreeDosBoot& boot);
