#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// The DOS calls that a resident copy still makes after going resident,
// when the run time's own DOS calls (transient) are gone: undoing hooks and
// unloading.  A host build forwards them to the simulated DOS.
bool ResidentVectorIs(uint8_t number, FarPtr handler);  // INT 21h AH=35h, compared
void ResidentSetVector(uint8_t number, FarPtr handler);  // INT 21h AH=25h
void ResidentCloseHandle(uint16_t handle);              // INT 21h AH=3Eh, result ignored
void ResidentFreeMemory(uint16_t segment);              // INT 21h AH=49h, result ignored
void ResidentEmsRelease(uint16_t handle);               // INT 67h AH=45h, result ignored

// Writes one byte into code that an interrupt may be running, with
// interrupts disabled for the write.  Start-up only.
void WriteCodeByte(FarPtr address, uint8_t value);
