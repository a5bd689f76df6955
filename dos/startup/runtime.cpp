// Program start and end, and run-time errors; the heap is heap.cpp.
#include "dos/runtime.h"

#include "dos/dos_calls.h"
#include "dos/exit_actions.h"
#include "dos/program.h"
#include "dos/startup/dos_int.h"

extern "C" {
extern char __heap_start[];
extern char __heap_end[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

const uint8_t kSavedVectorNumbers[18] = {0x00, 0x02, 0x1B, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};

namespace {

FarPtr gSavedVectors[18];
uint16_t gPsp;

[[noreturn]] void Terminate(uint8_t exitCode) {
    Int21(static_cast<uint16_t>(0x4C00 | exitCode));
    for (;;) {
    }
}

void WriteRaw(uint16_t handle, const char* chars, uint16_t count) {
    Int21(0x4000, handle, count, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(chars)));
}

}  // namespace

extern "C" [[noreturn]] void RuntimeMain() {
    gPsp = FarAddressOf(nullptr).Segment;  // a .COM's PSP is its own segment
    for (int i = 0; i < 18; ++i) gSavedVectors[i] = DosGetVector(kSavedVectorNumbers[i]);
    StartHeap(FarAddressOf(__heap_start), FarAddressOf(__heap_end));
    for (auto* init = __init_array_start; init != __init_array_end; ++init) (*init)();
    ProgramMain();
    Halt(0);
}

void Halt(uint8_t exitCode) {
    RunExitActions();
    Terminate(exitCode);
}

void RunTimeError(uint8_t code) {
    // Standard error, unchecked: standard output may be what failed.
    char text[] = "Runtime error 000\r\n";
    text[14] = static_cast<char>('0' + code / 100);
    text[15] = static_cast<char>('0' + code / 10 % 10);
    text[16] = static_cast<char>('0' + code % 10);
    WriteRaw(2, text, sizeof text - 1);
    RunExitActions();
    Terminate(code);
}

uint16_t PspSegment() { return gPsp; }
uint16_t EnvironmentSegment() { return FarReadWord(FarPtr{0x2C, gPsp}); }

FarPtr SavedVector(uint8_t number) {
    for (int i = 0; i < 18; ++i) {
        if (kSavedVectorNumbers[i] == number) return gSavedVectors[i];
    }
    return FarPtr{0, 0};
}
