#include "common/hex_word.h"

void HexWord(uint16_t value, char digits[4]) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        digits[i] = kDigits[value & 0x0F];
        value = static_cast<uint16_t>(value >> 4);
    }
}
