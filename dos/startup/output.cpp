// Standard output through DOS handle 1.  Every write is checked: a failed
// or short write is a run-time error, as a user of redirected output needs.
#include "common/hex_word.h"
#include "dos/runtime.h"
#include "dos/startup/dos_int.h"

void WriteChars(const char* chars, uint16_t count) {
    if (count == 0) return;
    DosResult r = Int21(0x4000, 1, count, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(chars)));
    if (r.Failed || r.AX != count) RunTimeError(kWriteError);
}

void WriteText(const char* text) {
    uint16_t count = 0;
    while (text[count]) ++count;
    WriteChars(text, count);
}

void WriteChar(char c) { WriteChars(&c, 1); }

void WriteDecimal(uint32_t value) {
    char digits[10];
    int n = 0;
    do {
        digits[9 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    WriteChars(digits + 10 - n, static_cast<uint16_t>(n));
}

void WriteHexWord(uint16_t value) {
    char digits[4];
    HexWord(value, digits);
    WriteChars(digits, 4);
}

void WriteLineEnd() { WriteChars("\r\n", 2); }
