// DOS side of PopupBreakHandler and PopupCriticalErrorHandler: the
// handlers of resident/popup_points.S in the program's one segment.
#include "resident/manager_cells.h"
#include "resident/popup.h"

extern "C" {
void PopupIret();
void PopupCriticalError();
}

FarPtr PopupBreakHandler() { return FarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(PopupIret)), DataSegment}; }

FarPtr PopupCriticalErrorHandler() {
    return FarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(PopupCriticalError)), DataSegment};
}
