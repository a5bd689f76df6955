// DOS side of resident_dos.h: the shared DOS calls under their resident
// names, for a program that can unload itself or run pop-ups.
#include "resident/resident_dos.h"

#define DOS_SERVICE(name) Resident##name
#include "dos/dos_services.inc"

bool ResidentVectorIs(uint8_t number, FarPtr handler) { return ResidentGetVector(number) == handler; }
