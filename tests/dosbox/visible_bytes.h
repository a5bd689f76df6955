#pragma once
// Bytes of a dialogue written so that a reader sees every one of them:
// control characters as a caret and a letter (CR as ^M, ESC as ^[), DEL
// as ^?, bytes from 80h up as <XX>.  With lineBreaks, CR LF becomes a
// line break instead.
#include <cstdio>
#include <string>

inline std::string VisibleBytes(const std::string& bytes, bool lineBreaks = false) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (lineBreaks && c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += '\n';
            ++i;
        } else if (c < 0x20) {
            text += '^';
            text += static_cast<char>(c + 0x40);
        } else if (c == 0x7F) {
            text += "^?";
        } else if (c >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Where two byte strings part, with a little of each from there.
inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return "no difference";
    size_t from = at < 40 ? 0 : at - 40;
    return "they differ at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + " (expected " +
           std::to_string(expected.size()) + ")\n  got:      ..." + VisibleBytes(actual.substr(from, 100)) +
           "\n  expected: ..." + VisibleBytes(expected.substr(from, 100));
}
