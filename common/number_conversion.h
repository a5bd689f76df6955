#pragma once
#include <stdint.h>

// Converts command-line and environment text to a number: leading blanks
// are skipped, then an optional "+" or "-", then decimal digits or "$" and
// hexadecimal digits (either case), and nothing after.  Decimal values must
// fit the signed 32-bit range, hexadecimal ones 32 bits.  Empty text, a sign
// or "$" without digits, any other character, or an overflow fails.
bool ConvertNumber(const char* chars, uint8_t length, int32_t& value);

// The same conversion, giving the low 16 bits of the value.
bool ConvertWord(const char* chars, uint8_t length, uint16_t& value);
