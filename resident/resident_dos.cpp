// DOS side of resident_dos.h: the shared DOS calls under their resident
// names, for a program that can unload itself or run pop-ups; only start-up
// makes them in one that cannot.
#include "resident/resident_dos.h"

#include "resident/transient.h"

#define DOS_SERVICE(name) Resident##name
#define DOS_SERVICE_MARK(name) TRANSIENT_WITHOUT_POPUPS(Resident##name)
#include "dos/dos_services.inc"

TRANSIENT_WITHOUT_POPUPS(ResidentVectorIs) bool ResidentVectorIs(uint8_t number, FarPtr handler) { return ResidentGetVector(number) == handler; }
