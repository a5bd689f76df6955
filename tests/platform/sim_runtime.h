#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "dos/runtime.h"

// Host stand-in for the run time.  Output is collected instead of written,
// and a program end throws SimProgramEnd after the exit actions have run.
struct SimProgramEnd {
    uint8_t ExitCode;
    bool RunTimeError;
};

struct SimRuntimeState {
    std::string StandardOutput;
    std::string StandardError;
    std::string Console;
    std::vector<std::string> Params;
    std::string Environment;  // entries separated by '\0'; the block's end is added
    std::string ProgramPath = "C:\\PROGRAM.COM";
    uint32_t MillisecondsWaited = 0;
    std::vector<uint16_t> Waits;
    uint16_t Psp = 0x0800;
    uint16_t EnvironmentSegment = 0x0700;
    bool FailWrites = false;  // standard output reports a write error
};

SimRuntimeState& SimRuntime();
// Resets the state, sets up the heap at heapStart up to heapLimit and lays
// the environment block into the simulated memory.
void SimRuntimeReset(FarPtr heapStart = FarPtr{0, 0x9000}, FarPtr heapLimit = FarPtr{0, 0x9100});
void SimRuntimeLayEnvironment();  // after changing Environment or ProgramPath
