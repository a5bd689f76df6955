#include "tests/platform/sim_runtime.h"

#include <cstring>

#include "dos/exit_actions.h"
#include "tests/platform/sim_memory.h"

namespace {
SimRuntimeState gState;
FarPtr gSavedVectors[18];

// The heap is the run time's own (dos/startup/heap.cpp), here in a block of
// simulated memory until a test asks for another.
[[maybe_unused]] const bool gHeapStarted = (StartHeap(FarPtr{0, 0x9000}, FarPtr{0, 0x9100}), true);
}  // namespace

const uint8_t kSavedVectorNumbers[18] = {0x00, 0x02, 0x1B, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};

SimRuntimeState& SimRuntime() { return gState; }

void SimRuntimeReset(FarPtr heapStart, FarPtr heapLimit) {
    gState = SimRuntimeState{};
    StartHeap(heapStart, heapLimit);
    while (RegisterExitAction(nullptr) != nullptr) {
    }
    for (int i = 0; i < 18; ++i) gSavedVectors[i] = FarReadPointer(FarPtr{uint16_t(kSavedVectorNumbers[i] * 4), 0});
    SimRuntimeLayEnvironment();
}

void SimRuntimeLayEnvironment() {
    uint8_t* block = SimAt(FarPtr{0, gState.EnvironmentSegment});
    std::string bytes = gState.Environment;
    bytes.push_back('\0');  // ends the last entry (or is the only byte of an empty block)
    if (!gState.Environment.empty()) bytes.push_back('\0');
    bytes.push_back('\x01');
    bytes.push_back('\0');
    bytes += gState.ProgramPath;
    bytes.push_back('\0');
    std::memcpy(block, bytes.data(), bytes.size());
    FarWriteWord(FarPtr{0x2C, gState.Psp}, gState.EnvironmentSegment);
}

void Halt(uint8_t exitCode) {
    RunExitActions();
    throw SimProgramEnd{exitCode, false};
}

void RunTimeError(uint8_t code) {
    gState.StandardError += "Runtime error " + std::to_string(code) + "\r\n";
    RunExitActions();
    throw SimProgramEnd{code, true};
}

void WriteChars(const char* chars, uint16_t count) {
    if (gState.FailWrites) RunTimeError(kWriteError);
    gState.StandardOutput.append(chars, count);
}
void WriteText(const char* text) { WriteChars(text, static_cast<uint16_t>(std::strlen(text))); }
void WriteChar(char c) { WriteChars(&c, 1); }
void WriteDecimal(uint32_t value) { WriteText(std::to_string(value).c_str()); }
void WriteHexWord(uint16_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    char digits[4];
    for (int i = 3; i >= 0; --i, value >>= 4) digits[i] = kDigits[value & 15];
    WriteChars(digits, 4);
}
void WriteLineEnd() { WriteChars("\r\n", 2); }

void ConsoleWriteChars(const char* chars, uint16_t count) { gState.Console.append(chars, count); }
void ConsoleWriteText(const char* text) { gState.Console += text; }
void ConsoleWriteChar(char c) { gState.Console.push_back(c); }

void WaitMilliseconds(uint16_t milliseconds) {
    gState.MillisecondsWaited += milliseconds;
    gState.Waits.push_back(milliseconds);
}

uint16_t PspSegment() { return gState.Psp; }
uint16_t EnvironmentSegment() { return gState.EnvironmentSegment; }
uint8_t ParamCount() { return static_cast<uint8_t>(gState.Params.size()); }
void ParamText(uint8_t index, Text& text) {
    text.Clear();
    if (index == 0 || index > gState.Params.size()) return;
    for (char c : gState.Params[index - 1]) text.Append(c);
}

FarPtr SavedVector(uint8_t number) {
    for (int i = 0; i < 18; ++i) {
        if (kSavedVectorNumbers[i] == number) return gSavedVectors[i];
    }
    return FarPtr{0, 0};
}
