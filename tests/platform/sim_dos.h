#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "dos/dos_calls.h"

// Host stand-in for the DOS services of dos_calls.h.  Vectors live in the
// simulated interrupt table at 0000:0000; every call is logged by name.
struct SimDosState {
    uint16_t Version = 0x0005;  // as INT 21h AH=30h returns it: AL major, AH minor
    FarPtr InDos{0x02A0, 0x0070};
    FarPtr Dta{0x0080, 0x0800};
    uint16_t Psp = 0x0800;
    uint8_t BreakCheck = 0;
    bool KeepResidentSucceeds = false;  // true: DosKeepResident throws SimStayedResident
    std::vector<std::string> Log;
    uint16_t KeptParagraphs = 0;
    uint8_t KeptExitCode = 0;
};

struct SimStayedResident {
    uint8_t ExitCode;
    uint16_t Paragraphs;
};

SimDosState& SimDos();
void SimDosReset();
