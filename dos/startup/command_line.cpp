// Command-line parameters, split at blanks and tabs.
#include "dos/runtime.h"

// The PSP's command tail (length byte, then the text), copied by the
// start-up code before the PSP could change (startup/crt0.S).
extern "C" uint8_t CommandTail[128];

namespace {

bool IsSeparator(uint8_t c) { return c == ' ' || c == '\t'; }

// Finds parameter `index` (from 1) in the command tail; counts them when
// index is 0.  Returns the count of parameters seen.
uint8_t ScanParams(uint8_t index, Text* text) {
    uint8_t length = CommandTail[0];
    if (length > 127) length = 127;
    uint8_t count = 0;
    uint8_t i = 0;
    while (i < length) {
        while (i < length && IsSeparator(CommandTail[1 + i])) ++i;
        if (i >= length) break;
        uint8_t c = CommandTail[1 + i];
        if (c == '\r') break;
        ++count;
        while (i < length) {
            c = CommandTail[1 + i];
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
