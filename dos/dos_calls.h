#pragma once
#include <stdint.h>

#include "common/far_memory.h"

// The DOS and EMS services that the start-up part calls, one small
// function each (those a resident copy makes as well come from
// dos/dos_services.inc).  A host build serves them from a simulated DOS.

FarPtr DosGetVector(uint8_t number);               // INT 21h AH=35h
void DosSetVector(uint8_t number, FarPtr handler);  // INT 21h AH=25h
uint16_t DosVersion();                              // INT 21h AH=30h: major in the high byte
FarPtr DosInDosAddress();                           // INT 21h AH=34h
FarPtr DosGetDta();                                 // INT 21h AH=2Fh
void DosSetDta(FarPtr dta);                         // INT 21h AH=1Ah
uint16_t DosGetPsp();                               // INT 21h AH=51h
void DosSetPsp(uint16_t psp);                       // INT 21h AH=50h
uint8_t DosGetBreakCheck();                         // INT 21h AX=3300h
void DosSetBreakCheck(uint8_t on);                  // INT 21h AX=3301h
// INT 21h AH=31h; returns only if DOS did not keep the program.
void DosKeepResident(uint8_t exitCode, uint16_t paragraphs);
void DosCloseHandle(uint16_t handle);  // INT 21h AH=3Eh, result ignored
void DosFreeMemory(uint16_t segment);  // INT 21h AH=49h, result ignored
void DosEmsRelease(uint16_t handle);   // INT 67h AH=45h, result ignored
