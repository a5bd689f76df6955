#include "resident/manager_handlers.h"

FarPtr ManagerHandlerFor(uint8_t slot) { return FarPtr{static_cast<uint16_t>(0x0200 + slot * 0x10), 0xC800}; }
