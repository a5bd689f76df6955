// Host side of resident_dos.h: the simulated DOS serves these like the
// run time's own calls, so its call log shows them under the same names.
#include "dos/dos_calls.h"
#include "resident/manager_cells.h"
#include "resident/resident_dos.h"
#include "tests/doubles/popup_host.h"

FarPtr ResidentGetVector(uint8_t number) { return DosGetVector(number); }
bool ResidentVectorIs(uint8_t number, FarPtr handler) { return DosGetVector(number) == handler; }
void ResidentSetVector(uint8_t number, FarPtr handler) { DosSetVector(number, handler); }
void ResidentCloseHandle(uint16_t handle) { DosCloseHandle(handle); }
void ResidentFreeMemory(uint16_t segment) { DosFreeMemory(segment); }
void ResidentEmsRelease(uint16_t handle) { DosEmsRelease(handle); }
FarPtr ResidentGetDta() { return DosGetDta(); }
void ResidentSetDta(FarPtr dta) { DosSetDta(dta); }
uint16_t ResidentGetPsp() {
    HostCriticalByteAtPspCalls.push_back(FarReadByte(CriticalErrorFlagAddress));
    return DosGetPsp();
}
void ResidentSetPsp(uint16_t psp) {
    HostCriticalByteAtPspCalls.push_back(FarReadByte(CriticalErrorFlagAddress));
    DosSetPsp(psp);
}
uint8_t ResidentGetBreakCheck() { return DosGetBreakCheck(); }
void ResidentSetBreakCheck(uint8_t on) { DosSetBreakCheck(on); }
void WriteCodeByte(FarPtr address, uint8_t value) { FarWriteByte(address, value); }
