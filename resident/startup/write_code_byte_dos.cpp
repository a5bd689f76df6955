// DOS side of WriteCodeByte (resident_dos.h): only the start-up patch uses it.
#include "resident/resident_dos.h"

void WriteCodeByte(FarPtr address, uint8_t value) {
    asm volatile("pushfw\n\tcli\n\tmovw %w0, %%fs\n\tmovb %1, %%fs:(%2)\n\tpopfw"
                 :
                 : "r"(address.Segment), "q"(value), "r"(uint32_t{address.Offset})
                 : "memory");
}
