#include "dos/startup/request_stacks_move.h"

#include <stdint.h>

extern "C" {
extern uint8_t RequestStacksStart[];
extern uint8_t RequestStacksEnd[];
extern const uint16_t __stack_cells_start[];
extern const uint16_t __stack_cells_end[];
}

uint8_t* MoveRequestStacks(uint8_t* start) {
    uintptr_t at = (reinterpret_cast<uintptr_t>(start) + 3u) & ~uintptr_t{3};
    // Offsets in one segment: the move wraps as the words do.
    uint16_t displacement = static_cast<uint16_t>(at - reinterpret_cast<uintptr_t>(RequestStacksStart));
    for (const uint16_t* cell = __stack_cells_start; cell != __stack_cells_end; ++cell) {
        uint16_t* word = reinterpret_cast<uint16_t*>(uintptr_t{*cell});
        *word = static_cast<uint16_t>(*word + displacement);
    }
    return reinterpret_cast<uint8_t*>(at) + (RequestStacksEnd - RequestStacksStart);
}
