#pragma once
#include <stdint.h>

namespace xirvat {

// The FOSSIL line-parameter byte for DigiBoard-style settings: parity in
// BH (01h odd, 02h even, else none), stop bits in BL (00h one, else two),
// word length in CH (taken as it is) and the baud code in CL (02h to 09h:
// 300 to 38400 bit/s; 00h and 01h as 08h and 09h; above 09h 38400).
constexpr uint8_t LineParameterByte(uint8_t parity, uint8_t stopBits, uint8_t wordLength, uint8_t baudCode) {
    uint8_t byte = wordLength;
    if (parity == 0x01) byte |= 0x08;
    if (parity == 0x02) byte |= 0x18;
    if (stopBits != 0x00) byte |= 0x04;
    // The shift keeps the code's low three bits; codes above 09h count as 09h.
    if (baudCode > 0x09) baudCode = 0x09;
    return static_cast<uint8_t>(byte | baudCode << 5);
}

// The FOSSIL flow-control mask for DigiBoard-style settings: BH bit 0
// XON/XOFF on transmit, BH bit 1 XON/XOFF on receive; BL AND 12h asks for
// CTS/RTS, which then stands alone.
constexpr uint8_t FlowControlMask(uint8_t xonXoff, uint8_t hardware) {
    if (hardware & 0x12) return 0x02;
    uint8_t mask = 0xF0;
    if (xonXoff & 0x01) mask |= 0x01;
    if (xonXoff & 0x02) mask |= 0x08;
    return mask;
}

}  // namespace xirvat
