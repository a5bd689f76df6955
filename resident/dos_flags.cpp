#include "resident/manager_cells.h"
#include "resident/resident_manager.h"

uint8_t InDosFlagValue() { return FarReadByte(InDosFlagAddress); }
uint8_t CriticalErrorFlagValue() { return FarReadByte(CriticalErrorFlagAddress); }
