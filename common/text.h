#pragma once
#include <stdint.h>

// A length-prefixed text of at most 255 characters.
struct Text {
    uint8_t Length = 0;
    char Chars[255];

    // Appends what fits; reports whether everything did.
    bool Append(char c) {
        if (Length == 255) return false;
        Chars[Length++] = c;
        return true;
    }
    bool Append(const char* zeroTerminated) {
        while (*zeroTerminated) {
            if (!Append(*zeroTerminated++)) return false;
        }
        return true;
    }
    bool Append(const Text& other) {
        for (uint8_t i = 0; i < other.Length; ++i) {
            if (!Append(other.Chars[i])) return false;
        }
        return true;
    }
    void Clear() { Length = 0; }
};

inline bool TextEquals(const Text& text, const char* zeroTerminated) {
    uint8_t i = 0;
    for (; zeroTerminated[i]; ++i) {
        if (i >= text.Length || text.Chars[i] != zeroTerminated[i]) return false;
    }
    return i == text.Length;
}
