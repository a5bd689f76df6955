#pragma once
#include <stdint.h>

namespace xirvat {

// The FOSSIL driver's INT 14h operations that xirvat relies on, by the
// number passed in AH.  DX is the port in every one.
constexpr uint8_t kFossilSetLine = 0x00;       // AL line parameters (line_settings.h)
constexpr uint8_t kFossilSend = 0x01;          // AL character, waits for room
constexpr uint8_t kFossilReceive = 0x02;       // waits for a character
constexpr uint8_t kFossilStatus = 0x03;        // AH line status, AL modem status
constexpr uint8_t kFossilActivate = 0x04;      // AX = 1954h when the port is active
constexpr uint8_t kFossilSetDtr = 0x06;        // AL 01h raise, 00h lower
constexpr uint8_t kFossilDrainOutput = 0x08;   // returns once the output is sent
constexpr uint8_t kFossilPurgeOutput = 0x09;
constexpr uint8_t kFossilPurgeInput = 0x0A;
constexpr uint8_t kFossilPeek = 0x0C;          // AL next character, left waiting
constexpr uint8_t kFossilFlowControl = 0x0F;   // AL flow control mask (line_settings.h)
constexpr uint8_t kFossilWriteBlock = 0x19;    // ES:DI data, CX count, no wait; AX taken
constexpr uint8_t kFossilBreak = 0x1A;         // AL 01h start, 00h stop
constexpr uint8_t kFossilDriverInfo = 0x1B;    // ES:DI buffer, CX room; AX written

constexpr uint8_t kFossilBreakStop = 0x00;
constexpr uint8_t kFossilBreakStart = 0x01;

// Line status (AH of kFossilStatus).
constexpr uint8_t kLineDataReady = 0x01;  // received data waiting

// AX for an operation: AH the operation, AL its argument.
constexpr uint16_t FossilAX(uint8_t operation, uint8_t al = 0x00) {
    return static_cast<uint16_t>(operation << 8 | al);
}

}  // namespace xirvat
