#include "dos/runtime.h"
#include "resident/manager_handlers.h"

namespace {
void (*const kHandlers[11])() = {Int05Wrapper, TimerHandler, KeyboardHandler,        Int10Wrapper,
                                 Int13Wrapper, Int14Wrapper, KeyboardServiceHandler, Int17Wrapper,
                                 Int25Wrapper, Int26Wrapper, IdleHandler};
}  // namespace

FarPtr ManagerHandlerFor(uint8_t slot) {
    // A .COM program's code segment is its PSP segment.
    return FarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(kHandlers[slot - 1])), PspSegment()};
}
