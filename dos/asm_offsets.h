#pragma once
#include <stddef.h>

// For the generators of the offsets that assembly reads (asm_offsets.cpp
// and the drivers' state_offsets.cpp): compiled with -S, each use leaves a
// line "->NAME value" in the output, which the build turns into
// ".set NAME, value" in a header that the .S files include.
#define ASM_CONSTANT(name, value) asm volatile("\n->" #name " %c0" : : "i"(value))
#define ASM_OFFSET(name, type, field) ASM_CONSTANT(name, offsetof(type, field))
