#include "dos/help_switch.h"

#include "dos/runtime.h"

bool IsHelpSwitch(const Text& parameter) {
    if (parameter.Length != 2 || (parameter.Chars[0] != '/' && parameter.Chars[0] != '-')) return false;
    char c = parameter.Chars[1];
    return c == '?' || c == 'h' || c == 'H';
}

void AnswerHelpSwitch(const char* const* lines, uint8_t count) {
    Text first;
    ParamText(1, first);
    if (!IsHelpSwitch(first)) return;
    for (uint8_t i = 0; i < count; ++i) {
        WriteText(lines[i]);
        WriteLineEnd();
    }
    Halt(0);
}
