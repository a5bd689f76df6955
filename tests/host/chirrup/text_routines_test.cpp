#include "chirrup/text_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Text MakeText(const std::string& s) {
    Text text;
    for (char c : s) text.Append(c);
    return text;
}

std::string Str(const Text& text) { return std::string(text.Chars, text.Length); }

// Code page 437 letters from 81h to A7h and their upper case, row by row
// as the code page lists them.
struct Accented {
    uint8_t In, Out;
};
const Accented kCodePage437[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F}, {0x87, 0x80},
    {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49}, {0x8D, 0x49}, {0x8E, 0x8E},
    {0x8F, 0x8F}, {0x90, 0x90}, {0x91, 0x92}, {0x92, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F},
    {0x96, 0x55}, {0x97, 0x55}, {0x98, 0x59}, {0x99, 0x99}, {0x9A, 0x9A}, {0x9B, 0x9B}, {0x9C, 0x9C},
    {0x9D, 0x9D}, {0x9E, 0x9E}, {0x9F, 0x9F}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55},
    {0xA4, 0xA5}, {0xA5, 0xA5}, {0xA6, 0x41}, {0xA7, 0x4F},
};

TEST(UpCaseChar, EveryByte) {
    uint8_t expected[256];
    for (int c = 0; c < 256; ++c) expected[c] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) expected[c] = static_cast<uint8_t>(c - 0x20);
    ASSERT_EQ(sizeof kCodePage437 / sizeof kCodePage437[0], 39u);
    for (const Accented& row : kCodePage437) expected[row.In] = row.Out;
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(UpCaseChar(static_cast<uint8_t>(c)), expected[c]) << std::hex << "byte " << c;
    }
}

TEST(PadRight, FillsUpToTheWidthAndNeverShortens) {
    struct Case {
        std::string text;
        char fill;
        uint8_t width;
        std::string padded;
    } cases[] = {
        {"Status: ", ' ', 16, "Status:         "},
        {"", '.', 3, "..."},
        {"exactly16chars!!", ' ', 16, "exactly16chars!!"},
        {"twenty characters..", ' ', 16, "twenty characters.."},
        {"abc", ' ', 0, "abc"},
        {"", ' ', 0, ""},
        {"x", '-', 255, "x" + std::string(254, '-')},
    };
    for (const Case& c : cases) {
        Text text = MakeText(c.text);
        PadRight(text, c.fill, c.width);
        EXPECT_EQ(Str(text), c.padded) << '"' << c.text << "\" to " << int(c.width);
    }
}

TEST(NumberToText, DecimalDigitsWithoutBlanksOrLeadingZeros) {
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},          {7, "7"},           {10, "10"},           {100, "100"},
        {65535, "65535"},  {-1, "-1"},         {-120, "-120"},       {2147483647, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        Text text = MakeText("junk");
        NumberToText(c.value, text);
        EXPECT_EQ(Str(text), c.text);
    }
}

TEST(ParseNumber, PortNumbersAsUsersWriteThem) {
    struct Case {
        std::string text;
        bool parses;
        uint16_t value;
    } cases[] = {
        {"1", true, 1},          {"  2  ", true, 2},        {"$A", true, 10},      {"$a", true, 10},
        {"0", true, 0},          {"-1", true, 0xFFFF},      {"+3", true, 3},       {"65537", true, 1},
        {"$12345", true, 0x2345}, {"2147483647", true, 0xFFFF},
        {"", false, 0},          {"   ", false, 0},         {"A", false, 0},       {"1A", false, 0},
        {"1 2", false, 0},       {"$", false, 0},           {"-", false, 0},       {"2\t", false, 0},
        {"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        uint16_t value = 0xA5A5;
        bool parses = ParseNumber(MakeText(c.text), value);
        EXPECT_EQ(parses, c.parses) << '"' << c.text << '"';
        if (c.parses) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
