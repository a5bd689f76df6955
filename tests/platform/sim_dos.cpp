#include "tests/platform/sim_dos.h"

#include <cstdio>

#include "tests/platform/sim_memory.h"

namespace {
SimDosState gDos;

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}
FarPtr VectorCell(uint8_t number) { return FarPtr{static_cast<uint16_t>(number * 4), 0}; }
}  // namespace

SimDosState& SimDos() { return gDos; }
void SimDosReset() { gDos = SimDosState{}; }

FarPtr DosGetVector(uint8_t number) {
    gDos.Log.push_back("GetVector " + Hex(number, 2));
    return FarReadPointer(VectorCell(number));
}
void DosSetVector(uint8_t number, FarPtr handler) {
    gDos.Log.push_back("SetVector " + Hex(number, 2) + " " + Hex(handler.Segment, 4) + ":" + Hex(handler.Offset, 4));
    FarWritePointer(VectorCell(number), handler);
}
uint16_t DosVersion() {
    // INT 21h AH=30h gives AL = major, AH = minor; the callers want major high.
    return static_cast<uint16_t>((gDos.Version & 0xFF) << 8 | gDos.Version >> 8);
}
FarPtr DosInDosAddress() { return gDos.InDos; }
FarPtr DosGetDta() { return gDos.Dta; }
void DosSetDta(FarPtr dta) {
    gDos.Log.push_back("SetDta");
    gDos.Dta = dta;
}
uint16_t DosGetPsp() { return gDos.Psp; }
void DosSetPsp(uint16_t psp) {
    gDos.Log.push_back("SetPsp " + Hex(psp, 4));
    gDos.Psp = psp;
}
uint8_t DosGetBreakCheck() { return gDos.BreakCheck; }
void DosSetBreakCheck(uint8_t on) {
    gDos.Log.push_back("SetBreak " + Hex(on, 2));
    gDos.BreakCheck = on;
}
void DosKeepResident(uint8_t exitCode, uint16_t paragraphs) {
    gDos.Log.push_back("KeepResident " + Hex(exitCode, 2) + " " + Hex(paragraphs, 4));
    gDos.KeptParagraphs = paragraphs;
    gDos.KeptExitCode = exitCode;
    if (gDos.KeepResidentSucceeds) throw SimStayedResident{exitCode, paragraphs};
}
void DosCloseHandle(uint16_t handle) { gDos.Log.push_back("Close " + Hex(handle, 4)); }
void DosFreeMemory(uint16_t segment) { gDos.Log.push_back("Free " + Hex(segment, 4)); }
void DosEmsRelease(uint16_t handle) { gDos.Log.push_back("EmsRelease " + Hex(handle, 4)); }
