#pragma once
#include <stdint.h>

// The DigiBoard driver's INT 14h operations that tavrix relies on, by the
// number passed in AH.  DX is the channel in every one but the probes.
constexpr uint8_t kDigiSend = 0x01;            // AL character, waits for room
constexpr uint8_t kDigiReceive = 0x02;         // waits for a character
constexpr uint8_t kDigiStatus = 0x03;          // AH line status, AL modem status
constexpr uint8_t kDigiExtendedInit = 0x04;    // AL break, BH parity, BL stop bits, CH length, CL baud code
constexpr uint8_t kDigiPortControl = 0x05;     // AL = 01h: BL = modem control (bit 0 DTR, bit 1 RTS)
constexpr uint8_t kDigiProbe = 0x06;           // AL = 01h channel probe, 02h board query
constexpr uint8_t kDigiSendBreak = 0x07;       // AL = 00h
constexpr uint8_t kDigiReceiveCount = 0x0A;    // AX characters waiting
constexpr uint8_t kDigiLowerDtr = 0x0B;        // AL other than 01h
constexpr uint8_t kDigiLineParameters = 0x0C;  // CL baud code, as for kDigiExtendedInit
constexpr uint8_t kDigiWriteBlock = 0x0E;      // ES:BX data, CX count; AX taken
constexpr uint8_t kDigiReadBlock = 0x0F;       // ES:BX buffer, CX room; AX read
constexpr uint8_t kDigiPurgeInput = 0x10;
constexpr uint8_t kDigiPurgeOutput = 0x11;
constexpr uint8_t kDigiTransmitSpace = 0x12;   // AX free bytes for sending
constexpr uint8_t kDigiRaiseDtr = 0x13;        // AL = 01h
constexpr uint8_t kDigiPeek = 0x14;            // AL next character, left waiting
constexpr uint8_t kDigiBufferSize = 0x1B;      // AL 00h transmit, 01h receive; BX size
constexpr uint8_t kDigiFlowControl = 0x1E;     // BH bit 0 XON/XOFF out, bit 1 in; BL 12h RTS/CTS

constexpr uint8_t kDigiProbeChannel = 0x01;
constexpr uint8_t kDigiProbeBoard = 0x02;
constexpr uint8_t kDigiTransmitBuffer = 0x00;
constexpr uint8_t kDigiReceiveBuffer = 0x01;
constexpr uint8_t kDigiRtsCts = 0x12;
constexpr uint8_t kDigiDtrAndRts = 0x03;

// Line status (AH of kDigiStatus).
constexpr uint8_t kDigiDataReady = 0x01;
constexpr uint8_t kDigiOverrun = 0x02;
constexpr uint8_t kDigiBreakDetected = 0x10;
constexpr uint8_t kDigiTransmitRoom = 0x20;
constexpr uint8_t kDigiTransmitterEmpty = 0x40;
constexpr uint8_t kDigiTimeOut = 0x80;

// Modem status (AL of kDigiStatus).
constexpr uint8_t kDigiClearToSend = 0x10;
constexpr uint8_t kDigiDataSetReady = 0x20;
constexpr uint8_t kDigiCarrier = 0x80;
