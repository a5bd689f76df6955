#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/manager_cells.h"
#include "resident/resident_manager.h"

uint16_t ResidentParagraphs() { return static_cast<uint16_t>(HeapTop().Segment - PspSegment() + 1); }

bool GoResident(uint16_t size, uint8_t exitCode) {
    if (TimerPatchPending) return false;
    uint16_t psp = PspSegment();
    uint16_t available = static_cast<uint16_t>(FarReadWord(FarPtr{0x02, psp}) - psp);
    if (ResidentParagraphs() > size || size > available) return false;

    // The heap must not grow into the memory DOS takes back.
    FarPtr heapLimit = HeapLimit();
    SetHeapLimit(FarPtr{0, static_cast<uint16_t>(psp + size)});
    ResidentFlag = 1;
    for (uint8_t number : kSavedVectorNumbers) DosSetVector(number, SavedVector(number));
    // DOS would keep the environment block too, and nothing resident reads
    // it.  A zero at PSP offset 2Ch tells unloading that it is gone.
    uint16_t environment = FarReadWord(FarPtr{0x2C, psp});
    if (environment != 0) {
        DosFreeMemory(environment);
        FarWriteWord(FarPtr{0x2C, psp}, 0);
    }
    DosKeepResident(exitCode, size);

    SetHeapLimit(heapLimit);
    ResidentFlag = 0;
    return false;
}
