#include "dos/dos_calls.h"
#include "dos/runtime.h"
#include "resident/exit_codes.h"
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/manager_handlers.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"
#include "resident/timer_patch.h"

namespace {

ExitAction gActionBeforeManager = nullptr;

struct SystemHook {
    uint8_t Vector;
    uint8_t Slot;
};
// In hooking order; the last three only from DOS major version 10 on.
const SystemHook kSystemHooks[] = {{0x05, 1}, {0x08, 2}, {0x09, 3},  {0x13, 5}, {0x16, 7}, {0x25, 9},
                                   {0x26, 10}, {0x28, 11}, {0x10, 4}, {0x14, 6}, {0x17, 8}};
constexpr uint8_t kHooksBeforeDos10 = 8;
constexpr uint16_t kDos10 = 0x0A00;

}  // namespace

void HookSystemInterrupts() {
    if (ManagerInitialised) return;
    ApplyTimerPatch(DosGetVector(0x08));
    ClearPopupTables();
    CaptureDosState();
    uint8_t count = DosVersionWord >= kDos10 ? sizeof kSystemHooks / sizeof kSystemHooks[0] : kHooksBeforeDos10;
    for (uint8_t i = 0; i < count; ++i) {
        const SystemHook& hook = kSystemHooks[i];
        if (!HookInterrupt(hook.Vector, hook.Slot, ManagerHandlerFor(hook.Slot))) {
            // Only the slot table's exit action is registered yet: it takes
            // back the hooks already made.
            WriteText("Unable to install TSR manager");
            WriteLineEnd();
            Halt(kExitNoManager);
        }
    }
    ManagerInitialised = 1;
}

void InitResidentManager() {
    ResidentNode = ResidentNodeRecord{};
    HookSystemInterrupts();
    gActionBeforeManager = RegisterExitAction(ResidentExitAction);
}

void ResidentExitAction() {
    RegisterExitAction(gActionBeforeManager);
    UnlinkResidentNode();
    DisarmPopups();
    if (ResidentFlag) {
        // Ended from inside the resident copy (a pop-up): unload and go back
        // to the pop-up dispatcher instead of finishing the program end.
        UnloadResident();
        ResumePopupContext();
    }
}
