#pragma once
#include <stdint.h>

#include "common/text.h"

// Upper case in code page 437: "a" to "z", and the accented letters 81h
// to A7h, which keep their accent where the code page has the capital and
// become the plain capital where it has none.  Every other byte is its own
// upper case.
uint8_t UpCaseChar(uint8_t c);

// Fills text on the right with fill up to width characters; a text that
// is already as long or longer is left as it is, never shortened.
void PadRight(Text& text, char fill, uint8_t width);

// The decimal digits of value, with "-" in front when it is negative.
void NumberToText(int32_t value, Text& text);

// Reads a port number as the user wrote it: trailing blanks are dropped,
// then the text must convert as a whole (see ConvertNumber); the value is
// the low 16 bits of the number.
bool ParseNumber(const Text& text, uint16_t& value);
