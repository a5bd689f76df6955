#pragma once
#include <string>
#include <vector>

// The string literals of C++ source text that can reach a program's output:
// every literal outside comments, preprocessor lines, asm statements,
// static_assert and extern "C", with its escapes decoded.
std::vector<std::string> StringLiterals(const std::string& source);

// The literal as a reader finds it inside a line: without the blanks and
// control characters (CR, LF, BEL) at either end.
std::string Trimmed(const std::string& text);
