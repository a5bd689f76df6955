#include "chirrup/text_routines.h"

#include "common/number_conversion.h"

namespace {

constexpr uint8_t kFirstAccented = 0x81;
constexpr uint8_t kLastAccented = 0xA7;

// The upper case of each byte from 81h to A7h.
const uint8_t kAccentedUpperCase[kLastAccented - kFirstAccented + 1] = {
    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45,  // 81h to 88h: ü é â ä à å ç ê
    0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F, 0x90,  // 89h to 90h: ë è ï î ì Ä Å É
    0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59,  // 91h to 98h: æ Æ ô ö ò û ù ÿ
    0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41,  // 99h to A0h: Ö Ü, symbols, á
    0x49, 0x4F, 0x55, 0xA5, 0xA5, 0x41, 0x4F,        // A1h to A7h: í ó ú ñ Ñ ª º
};

}  // namespace

uint8_t UpCaseChar(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    if (c >= kFirstAccented && c <= kLastAccented) return kAccentedUpperCase[c - kFirstAccented];
    return c;
}

void PadRight(Text& text, char fill, uint8_t width) {
    while (text.Length < width) text.Append(fill);
}

void NumberToText(int32_t value, Text& text) {
    text.Clear();
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        text.Append('-');
        magnitude = 0u - magnitude;
    }
    char digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) text.Append(digits[--count]);
}

bool ParseNumber(const Text& text, uint16_t& value) {
    uint8_t length = text.Length;
    while (length > 0 && text.Chars[length - 1] == ' ') --length;
    return ConvertWord(text.Chars, length, value);
}
