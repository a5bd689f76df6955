#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// The DOS calls that a resident copy still makes after going resident,
// when the run time's own DOS calls (transient) are gone: undoing hooks,
// unloading, and switching the DOS context around a pop-up.  A host build
// forwards them to the simulated DOS.
FarPtr ResidentGetVector(uint8_t number);                // INT 21h AH=35h
bool ResidentVectorIs(uint8_t number, FarPtr handler);  // INT 21h AH=35h, compared
void ResidentSetVector(uint8_t number, FarPtr handler);  // INT 21h AH=25h
void ResidentCloseHandle(uint16_t handle);              // INT 21h AH=3Eh, result ignored
void ResidentFreeMemory(uint16_t segment);              // INT 21h AH=49h, result ignored
void ResidentEmsRelease(uint16_t handle);               // INT 67h AH=45h, result ignored
FarPtr ResidentGetDta();                                // INT 21h AH=2Fh
void ResidentSetDta(FarPtr dta);                        // INT 21h AH=1Ah
uint16_t ResidentGetPsp();                              // INT 21h AH=51h
void ResidentSetPsp(uint16_t psp);                      // INT 21h AH=50h
uint8_t ResidentGetBreakCheck();                        // INT 21h AX=3300h
void ResidentSetBreakCheck(uint8_t on);                 // INT 21h AX=3301h

// Writes one byte into code that an interrupt may be running, with
// interrupts disabled for the write.  Start-up only.
void WriteCodeByte(FarPtr address, uint8_t value);
