// Built without pop-ups (add_dos_program POPUPS OFF, RESIDENT_POPUPS 0)
// there are no tables to clear; with them, the pop-up machinery brings
// the real ClearPopupTables (popup_tables.cpp).
#include "resident/popup.h"

#if !RESIDENT_POPUPS
void ClearPopupTables() {}
#endif
