// A program that registers no pop-up has no tables to clear; the pop-up
// machinery brings the real ClearPopupTables (popup_tables_clear.cpp).
#include "resident/popup.h"

__attribute__((weak)) void ClearPopupTables() {}
