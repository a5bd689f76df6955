#include "xirvat/line_settings.h"

#include <gtest/gtest.h>

using namespace xirvat;

namespace {

struct LineCase {
    uint8_t Parity, StopBits, WordLength, Baud;
    uint8_t Byte;
};

TEST(LineSettingsTest, DigiBoardSettingsBecomeTheFossilLineByte) {
    const LineCase cases[] = {
        {0x02, 0x00, 0x03, 0x07, 0xFB},  // even, one stop bit, 8 bits, 9600
        {0x01, 0x01, 0x02, 0x08, 0x0E},  // odd, two stop bits, 7 bits, 19200
        {0x00, 0x00, 0x03, 0x0C, 0x23},  // codes above 09h give 38400
        {0x03, 0x00, 0x00, 0xFF, 0x20},  // unknown parity gives none
        {0x00, 0xFF, 0x00, 0x02, 0x44},  // any nonzero stop-bit code gives two
        {0x00, 0x00, 0x07, 0x00, 0x07},  // CH unmasked; 00h as 08h
        {0x00, 0x00, 0x00, 0x01, 0x20},  // 01h as 09h
        {0x00, 0x00, 0x00, 0x09, 0x20},
        {0x00, 0x00, 0x00, 0x0A, 0x20},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(LineParameterByte(c.Parity, c.StopBits, c.WordLength, c.Baud), c.Byte)
            << int{c.Parity} << " " << int{c.StopBits} << " " << int{c.WordLength} << " " << int{c.Baud};
    }
    const uint8_t baudParts[] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0x00, 0x20};
    for (uint8_t code = 0; code <= 9; ++code) EXPECT_EQ(LineParameterByte(0, 0, 0, code), baudParts[code]) << int{code};
}

TEST(LineSettingsTest, FlowControlMaskAsksForWhatTheCallerWants) {
    struct Case {
        uint8_t XonXoff, Hardware, Mask;
    };
    const Case cases[] = {
        {0x00, 0x00, 0xF0}, {0x01, 0x00, 0xF1}, {0x02, 0x00, 0xF8}, {0x03, 0x00, 0xF9}, {0xFC, 0xED, 0xF0},
        {0x00, 0x02, 0x02}, {0x00, 0x10, 0x02}, {0x03, 0x12, 0x02},  // CTS/RTS stands alone
    };
    for (const Case& c : cases) EXPECT_EQ(FlowControlMask(c.XonXoff, c.Hardware), c.Mask) << int{c.XonXoff} << " " << int{c.Hardware};
}

}  // namespace
