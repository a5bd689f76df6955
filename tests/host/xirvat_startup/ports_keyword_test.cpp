// PORTS=n as one command-line word.
#include <gtest/gtest.h>

#include <cstring>

#include "xirvat/startup/ports_keyword.h"

using namespace xirvat;

namespace {

Text Word(const char* chars) {
    Text text;
    text.Append(chars);
    return text;
}

TEST(PortsKeyword, ReadsOneToTwentyFiveAndFlagsEveryOtherValue) {
    struct Case {
        const char* Word;
        bool Keyword;
        uint8_t Ports;  // 0: a value to refuse
    };
    const Case cases[] = {
        {"PORTS=1", true, 1},    {"PORTS=3", true, 3},    {"PORTS=25", true, 25},  {"PORTS=$19", true, 25},
        {"PORTS=+7", true, 7},   {"PORTS=0", true, 0},    {"PORTS=26", true, 0},   {"PORTS=-1", true, 0},
        {"PORTS=259", true, 0},  {"PORTS=65539", true, 0}, {"PORTS=x", true, 0},   {"PORTS=3x", true, 0},
        {"PORTS=", true, 0},     {"PORTS=$", true, 0},
        // Not the keyword: left to the other words' readers.
        {"DEL", false, 0xEE},    {"ports=3", false, 0xEE}, {"Ports=3", false, 0xEE}, {"PORTS", false, 0xEE},
        {"PORTS3", false, 0xEE}, {"XPORTS=3", false, 0xEE}, {"", false, 0xEE},
    };
    for (const Case& c : cases) {
        uint8_t ports = 0xEE;
        EXPECT_EQ(ReadPortsWord(Word(c.Word), ports), c.Keyword) << c.Word;
        EXPECT_EQ(ports, c.Ports) << c.Word;
    }
}

}  // namespace
