#pragma once
#include <stdint.h>

// The BIOS timer tick count at 0040:006C, read as one 32-bit value.  A host
// build reads the simulated BIOS data area, which tests can advance.
uint32_t BiosTickCount();

// The pause between two checks of a tick wait: one read of an I/O port,
// which takes about a microsecond on any PC bus however fast the
// processor, so that a number of checks stands for a time.
void TickCheckPause();

// Checks in a row that find the tick count unchanged, after which a wait
// takes the timer for stopped (its interrupt masked or its chain broken):
// at a microsecond or more a check, over two seconds, against the 55 ms
// of one tick.
constexpr uint32_t kStillTickChecks = 0x200000;

// Waits, with interrupts as they are, until the tick count is more than
// `ticks` past `start`, or below `start` (the count starts again from zero
// at midnight); comparisons in 32 bits, the count read afresh each time.
// Returns false when the count stood still for kStillTickChecks checks.
inline bool WaitTicksPast(uint32_t start, uint32_t ticks) {
    uint32_t seen = start;
    uint32_t still = 0;
    for (;;) {
        uint32_t now = BiosTickCount();
        if (now > start + ticks || now < start) return true;
        if (now != seen) {
            seen = now;
            still = 0;
        } else if (++still == kStillTickChecks) {
            return false;
        }
        TickCheckPause();
    }
}
