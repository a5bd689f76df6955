// What a program's end does to the pop-up facility: no pop-up may start
// any more, and the presence node leaves its list.  Run by the exit actions
// and by unloading, so a program that cannot unload keeps it with start-up.
#include "resident/popup.h"
#include "resident/transient.h"

TRANSIENT_WITHOUT_POPUPS(DisarmPopups) void DisarmPopups() { PopupArmed = 0; }

TRANSIENT_WITHOUT_POPUPS(UnlinkResidentNode) void UnlinkResidentNode() {
    if (!ResidentNodeLinked) return;
    FarPtr previous = ResidentNode.Previous;
    FarPtr next = ResidentNode.Next;
    if (!IsNull(previous)) FarWritePointer(FarAdvance(previous, 14), next);
    if (!IsNull(next)) FarWritePointer(FarAdvance(next, 10), previous);
    ResidentNodeLinked = 0;
}
