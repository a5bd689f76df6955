// Host side of resident_dos.h: the simulated DOS serves these like the
// run time's own calls, so its call log shows them under the same names.
#include "dos/dos_calls.h"
#include "resident/resident_dos.h"

bool ResidentVectorIs(uint8_t number, FarPtr handler) { return DosGetVector(number) == handler; }
void ResidentSetVector(uint8_t number, FarPtr handler) { DosSetVector(number, handler); }
void ResidentCloseHandle(uint16_t handle) { DosCloseHandle(handle); }
void ResidentFreeMemory(uint16_t segment) { DosFreeMemory(segment); }
void ResidentEmsRelease(uint16_t handle) { EmsReleaseHandle(handle); }
void WriteCodeByte(FarPtr address, uint8_t value) { FarWriteByte(address, value); }
