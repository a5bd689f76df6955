#pragma once
#include <stdint.h>

// Writes value as exactly four upper-case hexadecimal digits, most
// significant first, no prefix: 2Ah gives "002A".
void HexWord(uint16_t value, char digits[4]);
