// Runs inside the resident copy (from a pop-up), so everything it needs is
// resident too; a program without pop-ups cannot get here once resident.
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_dos.h"
#include "resident/resident_manager.h"
#include "resident/transient.h"

namespace {

constexpr uint8_t kPrintScreen = 0x05;
constexpr uint16_t kHandlesToClose = 20;

// A vector hooked in several slots is compared only for its highest slot;
// the lower hooks are chained behind that one.
TRANSIENT_WITHOUT_POPUPS(HookedInHigherSlot) bool HookedInHigherSlot(uint8_t index) {
    for (uint8_t j = index + 1; j < kSlotCount; ++j) {
        if (InterruptSlotTable[j].InUse && InterruptSlotTable[j].Vector == InterruptSlotTable[index].Vector) return true;
    }
    return false;
}

// A program that hooked over one of ours would be left chaining into freed
// memory.  INT 05h is not compared: it is put back even when another
// program hooked it later, which cuts that program out of print screen.
TRANSIENT_WITHOUT_POPUPS(EveryHookOnTop) bool EveryHookOnTop() {
    for (uint8_t index = kSlotCount; index-- > 0;) {
        const InterruptSlot& s = InterruptSlotTable[index];
        if (!s.InUse || s.Vector == kPrintScreen || HookedInHigherSlot(index)) continue;
        if (!ResidentVectorIs(s.Vector, s.Handler)) return false;
    }
    return true;
}

}  // namespace

TRANSIENT_WITHOUT_POPUPS(UnloadResident) bool UnloadResident() {
    if (!ResidentFlag || !EveryHookOnTop()) return false;
    DisarmPopups();
    ManagerInitialised = 0;
    UnhookAll();
    UnlinkResidentNode();
    for (uint16_t handle = 0; handle < kHandlesToClose; ++handle) ResidentCloseHandle(handle);
    uint16_t environment = FarReadWord(FarPtr{0x2C, OwnPsp});
    if (environment != 0) ResidentFreeMemory(environment);  // released already when it went resident
    ResidentFreeMemory(OwnPsp);
    if (EmsRelease) ResidentEmsRelease(OverlayEmsHandle);
    return true;
}
