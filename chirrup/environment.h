#pragma once
#include "common/text.h"

// The value of a variable in the program's own environment, or the empty
// text when it has none.  The name is upper-cased and matched exactly
// against the start of each entry; the entries themselves are compared as
// DOS stores them.  The name "==" gives the program's path, which DOS keeps
// behind the block.  Entries longer than a text are cut to 255 characters.
void GetEnvValue(const Text& name, Text& value);
