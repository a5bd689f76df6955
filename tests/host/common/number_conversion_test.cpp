#include "common/number_conversion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

struct Case {
    const char* text;
    bool converts;
    int32_t value;
};

class ConvertNumberTest : public testing::TestWithParam<Case> {};

// The text spelt out in letters and digits: "-$10" is MinusHex10, "" Empty.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.text; *p; ++p) {
        switch (*p) {
        case '+': name += "Plus"; break;
        case '-': name += "Minus"; break;
        case '$': name += "Hex"; break;
        case ' ': name += "Blank"; break;
        case '\t': name += "Tab"; break;
        default: name += std::isalnum(static_cast<unsigned char>(*p)) ? std::string(1, *p) : "_";
        }
    }
    return name.empty() ? "Empty" : name;
}

TEST_P(ConvertNumberTest, ConvertsAsDosProgramsExpect) {
    const Case& c = GetParam();
    int32_t value = 0x5A5A5A5A;
    bool ok = ConvertNumber(c.text, static_cast<uint8_t>(std::strlen(c.text)), value);
    EXPECT_EQ(ok, c.converts) << '"' << c.text << '"';
    if (c.converts) {
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertNumberTest,
                         testing::Values(Case{"0", true, 0}, Case{"16", true, 16}, Case{"  42", true, 42},
                                         Case{"+7", true, 7}, Case{"-7", true, -7}, Case{"$10", true, 16},
                                         Case{"$ff", true, 255}, Case{"$FFFFFFFF", true, -1},
                                         Case{"-$10", true, -16}, Case{"2147483647", true, 2147483647},
                                         Case{"-2147483648", true, INT32_MIN},
                                         // Failures: empty, signs or $ alone, trailing text, overflow.
                                         Case{"", false, 0}, Case{"   ", false, 0}, Case{"+", false, 0},
                                         Case{"-", false, 0}, Case{"$", false, 0}, Case{"1a", false, 0},
                                         Case{"a", false, 0}, Case{"12 ", false, 0}, Case{"1 2", false, 0},
                                         Case{"$1G", false, 0}, Case{"2147483648", false, 0},
                                         Case{"-2147483649", false, 0}, Case{"$100000000", false, 0},
                                         Case{"99999999999", false, 0}, Case{"+-1", false, 0},
                                         Case{"0x10", false, 0}, Case{"\t5", false, 0}),
                         CaseName);

TEST(ConvertWordTest, KeepsTheLowSixteenBits) {
    struct {
        const char* text;
        uint16_t value;
    } cases[] = {{"65535", 0xFFFF}, {"65536", 0x0000}, {"-1", 0xFFFF}, {"$12345", 0x2345}, {"24", 24}};
    for (auto& c : cases) {
        uint16_t value = 0;
        ASSERT_TRUE(ConvertWord(c.text, static_cast<uint8_t>(std::strlen(c.text)), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    uint16_t untouched = 0x1234;
    EXPECT_FALSE(ConvertWord("x", 1, untouched));
}

TEST(ConvertNumberTest, ReadsOnlyTheGivenLength) {
    int32_t value = 0;
    EXPECT_TRUE(ConvertNumber("12junk", 2, value));
    EXPECT_EQ(value, 12);
}

}  // namespace
