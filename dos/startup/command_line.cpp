// Command-line parameters from the PSP, split at blanks and tabs.
#include "dos/runtime.h"

namespace {

bool IsSeparator(uint8_t c) { return c == ' ' || c == '\t'; }

// Finds parameter `index` (from 1) in the command tail; counts them when
// index is 0.  Returns the count of parameters seen.
uint8_t ScanParams(uint8_t index, Text* text) {
    uint16_t psp = PspSegment();
    uint8_t length = FarReadByte(FarPtr{0x80, psp});
    if (length > 127) length = 127;
    uint8_t count = 0;
    uint8_t i = 0;
    while (i < length) {
        while (i < length && IsSeparator(FarReadByte(FarPtr{uint16_t(0x81 + i), psp}))) ++i;
        if (i >= length) break;
        uint8_t c = FarReadByte(FarPtr{uint16_t(0x81 + i), psp});
        if (c == '\r') break;
        ++count;
        while (i < length) {
            c = FarReadByte(FarPtr{uint16_t(0x81 + i), psp});
            if (IsSeparator(c) || c == '\r') break;
            if (count == index && text) text->Append(static_cast<char>(c));
            ++i;
        }
    }
    return count;
}

}  // namespace

uint8_t ParamCount() { return ScanParams(0, nullptr); }

void ParamText(uint8_t index, Text& text) {
    text.Clear();
    if (index != 0) ScanParams(index, &text);
}
