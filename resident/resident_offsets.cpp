// The numbers the resident manager's assembly shares with its C++ types:
// the handler and pop-up tables it indexes and the presence record it
// answers with.  Compiled with -S only; see dos/asm_offsets.h.
#include "dos/asm_offsets.h"

#include "resident/manager_cells.h"
#include "resident/popup.h"

void EmitResidentOffsets() {
    ASM_CONSTANT(HANDLER_CELL_SIZE, sizeof(PreviousHandlers[0]));
    ASM_CONSTANT(POPUP_ENTRY_SIZE, sizeof(PopupEntries[0]));
    ASM_CONSTANT(POPUP_STACK_SIZE, sizeof(PopupStacks[0]));
    ASM_OFFSET(NODE_NEXT, ResidentNodeRecord, Next);
}
