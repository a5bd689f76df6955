#include "common/number_conversion.h"

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool ConvertNumber(const char* chars, uint8_t length, int32_t& value) {
    uint8_t i = 0;
    while (i < length && chars[i] == ' ') ++i;
    bool negative = false;
    if (i < length && (chars[i] == '+' || chars[i] == '-')) {
        negative = chars[i] == '-';
        ++i;
    }
    uint32_t magnitude = 0;
    if (i < length && chars[i] == '$') {
        ++i;
        if (i == length) return false;
        for (; i < length; ++i) {
            int digit = HexDigitValue(chars[i]);
            if (digit < 0 || magnitude > 0x0FFFFFFFu) return false;
            magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
        }
    } else {
        if (i == length) return false;
        // The largest magnitude a signed 32-bit value can carry.
        const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        for (; i < length; ++i) {
            char c = chars[i];
            if (c < '0' || c > '9') return false;
            uint32_t digit = static_cast<uint32_t>(c - '0');
            if (magnitude > (limit - digit) / 10) return false;
            magnitude = magnitude * 10 + digit;
        }
    }
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ConvertWord(const char* chars, uint8_t length, uint16_t& value) {
    int32_t wide;
    if (!ConvertNumber(chars, length, wide)) return false;
    value = static_cast<uint16_t>(static_cast<uint32_t>(wide));
    return true;
}
