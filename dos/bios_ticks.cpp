#include "common/bios_ticks.h"

uint32_t BiosTickCount() {
    // One 32-bit load, so the timer interrupt cannot split the two words.
    uint32_t ticks;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:0x6C, %0" : "=r"(ticks) : "r"(uint16_t{0x40}) : "memory");
    return ticks;
}

void TickCheckPause() {
    // System control port B: reading it changes nothing.
    uint8_t value;
    asm volatile("inb $0x61, %0" : "=a"(value));
}
