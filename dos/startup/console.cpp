// The local console through the BIOS, and the millisecond wait.
#include "common/bios_ticks.h"
#include "dos/runtime.h"

void ConsoleWriteChar(char c) {
    // Teletype output on the active page; CR, LF, BS and BEL act as usual.
    uint16_t ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c));
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : "b"(uint16_t{0x0007}) : "memory", "cc");
}

void ConsoleWriteChars(const char* chars, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) ConsoleWriteChar(chars[i]);
}

void ConsoleWriteText(const char* text) {
    while (*text) ConsoleWriteChar(*text++);
}

namespace {

// INT 15h AH=86h: wait CX:DX microseconds.  Carry set: not supported.
bool BiosWait(uint32_t microseconds) {
    uint16_t ax = 0x8600;
    bool failed;
    asm volatile("int $0x15\n\tsetc %1"
                 : "+a"(ax), "=qm"(failed)
                 : "c"(uint16_t(microseconds >> 16)), "d"(uint16_t(microseconds))
                 : "memory", "cc");
    return !failed;
}

}  // namespace

void WaitMilliseconds(uint16_t milliseconds) {
    // The AT BIOS wait counts the real-time clock's 976-microsecond periodic
    // interrupt; wait in slices of at most one second.
    uint16_t left = milliseconds;
    while (left > 0) {
        uint16_t slice = left > 1000 ? 1000 : left;
        if (!BiosWait(uint32_t{slice} * 1000)) {
            // No BIOS wait: fall back on the 18.2 Hz tick count (55 ms steps).
            uint32_t ticks = (uint32_t{left} * 91 + 4999) / 5000;
            uint32_t start = BiosTickCount();
            while (BiosTickCount() - start < ticks) {
            }
            return;
        }
        left = static_cast<uint16_t>(left - slice);
    }
}
