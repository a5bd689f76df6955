#include "common/hex_word.h"

#include <gtest/gtest.h>

#include <string>

TEST(HexWordTest, FourUpperCaseDigitsMostSignificantFirst) {
    struct {
        uint16_t value;
        const char* text;
    } cases[] = {{0x0000, "0000"}, {0x002A, "002A"}, {0xABCD, "ABCD"}, {0xFFFF, "FFFF"}, {0x1000, "1000"}, {0x0601, "0601"}};
    for (auto& c : cases) {
        char digits[5] = {};
        HexWord(c.value, digits);
        EXPECT_EQ(std::string(digits), c.text);
    }
}
