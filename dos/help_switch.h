#pragma once
#include <stdint.h>

#include "common/text.h"

// /?, -?, /H or -H, in any case: the switches that ask a program for its
// help text.
bool IsHelpSwitch(const Text& parameter);

// When the first parameter asks for help, writes the lines to standard
// output, each with CR LF, and ends the program with exit code 0.  Called
// first thing, so that a request for help probes, hooks and changes
// nothing.  Otherwise it returns and the command line means what it did.
void AnswerHelpSwitch(const char* const* lines, uint8_t count);

template <uint8_t N>
void AnswerHelpSwitch(const char* const (&lines)[N]) {
    AnswerHelpSwitch(lines, N);
}
