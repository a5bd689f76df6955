#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "common/register_frame.h"
#include "tests/doubles/lower_call_log.h"

// A DigiBoard DOS driver on simulated channels, for running tavrix and its
// tests without the boards.  It serves one INT 14h call on a RegisterFrame
// at a time, as the driver under tavrix or as a resident stand-in for the
// real driver, and needs nothing but far memory: no allocation and no
// library, so the same code builds for DOS.
//
// Served, with DX the channel: 01h send (AX status; a full buffer times
// out instead of waiting), 02h receive (an empty buffer times out: AH
// status with 80h, AL 00h), 03h status, 04h extended initialise (AL 00h or
// 01h), 05h modem control (AL 00h read, 01h write BL), 07h break (AL 00h),
// 0Ah receive count, 0Bh lower DTR (AL not 01h), 0Ch line parameters, 0Eh
// and 0Fh block write and read at ES:BX, 10h and 11h purge input and
// output, 12h transmit space, 13h raise DTR (AL 01h), 14h look at the next
// character (AX FFFFh when none waits), 1Bh buffer sizes (AL 00h transmit,
// 01h receive), 1Eh flow control.  And the probes: 0601h for any served
// channel in DX, 0602h with the board index in BX.
// Anything else, and any channel not served, leaves every register and the
// flags as they were.  With ClobberUnpromised (the default), a served call
// leaves DEAxh-style values in every register its operation neither
// returns nor promises to keep (DS and the frame's high halves included),
// and the arithmetic flags turned over (tests/doubles/unpromised_registers.h);
// without it, only the returned registers change.

constexpr unsigned kSimDigiChannelSlots = 32;  // channels 0 to 31 can be served
constexpr unsigned kSimDigiMaxBoards = 4;
constexpr uint16_t kSimDigiPoolSize = 24576;   // shared by every channel's two buffers
constexpr uint16_t kSimDigiDefaultBufferSize = 256;
// The host tests read the log.  The DOS fixture keeps its own, of register
// packs (tests/fixtures/lowerdrv), in a segment with no room for this one,
// and builds with SIM_CALL_LOG_SIZE=1.
#ifndef SIM_CALL_LOG_SIZE
#define SIM_CALL_LOG_SIZE 64
#endif
constexpr unsigned kSimDigiLogSize = SIM_CALL_LOG_SIZE;

struct SimDigiRing {
    uint16_t Base;   // first byte in the pool
    uint16_t Size;   // what it holds, and what 1Bh reports
    uint16_t Start;  // oldest byte, counted from Base
    uint16_t Count;
};

struct SimDigiPort {
    SimDigiRing Receive;
    SimDigiRing Transmit;  // taken for sending, not yet on the line
    // Line parameters in the codes of 04h.
    uint8_t Parity;
    uint8_t StopBits;
    uint8_t WordLength;
    uint8_t BaudCode;
    uint8_t BreakControl;  // AL of the last 04h
    bool Dtr;
    bool Rts;
    bool Carrier;
    bool ClearToSend;
    bool DataSetReady;
    uint8_t SoftwareFlow;  // BH of the last 1Eh: bit 0 output, bit 1 input XON/XOFF
    uint8_t HardwareFlow;  // BL of the last 1Eh: 12h RTS/CTS
    // Latched for the next status call: a byte lost to a full receive
    // buffer, a break seen on the line.
    bool Overrun;
    bool BreakDetected;
    uint16_t BreaksSent;
    // Characters that leave the transmit buffer for the line before each
    // call served on the channel: the time that passes between calls.
    // RTS/CTS flow control with ClearToSend low holds them back.
    uint16_t LineRate;
};

struct SimDigiBoardCard {
    uint8_t TypeCode;  // 1 COM/i, 2 MC/i, 3 PC/e, 4 PC/i, 5 PC/m
    uint16_t Segment;  // memory window
    uint16_t Channels;
    uint16_t FirstChannel;
};

using SimDigiCall = SimLowerCall;

struct SimDigiBoard {
    SimDigiPort Ports[kSimDigiChannelSlots];  // by channel number
    // Channels served: FirstChannel up to FirstChannel + ChannelCount - 1,
    // as far as the slots go.  The probe reports these two as they stand.
    uint16_t FirstChannel;
    uint16_t ChannelCount;
    uint16_t Version;     // major in the high byte, minor in the low byte
    uint16_t BoardCount;  // as the probe reports it; boards beyond kSimDigiMaxBoards answer nothing
    SimDigiBoardCard Boards[kSimDigiMaxBoards];
    // Told of every character that leaves for the line through LineRate.
    void (*LineOut)(void* context, uint16_t channel, uint8_t character);
    void* LineOutContext;
    bool ClobberUnpromised;
    // The first kSimDigiLogSize calls since the log was cleared.
    SimDigiCall Log[kSimDigiLogSize];
    uint16_t LogCount;
    uint16_t CallsNotLogged;
    uint8_t Pool[kSimDigiPoolSize];
};

// Three boards of eight channels from channel 0 (PC/8e at D000, PC/8i at
// D400, PC/8m at D800), version 3.20; every channel empty with buffers of
// kSimDigiDefaultBufferSize, 9600 baud 8N1, DTR and RTS low, carrier, CTS
// and DSR present, no flow control, LineRate 0; ClobberUnpromised; the log
// cleared.
void SimDigiBoardReset(SimDigiBoard& sim);
void SimDigiBoardClearLog(SimDigiBoard& sim);

// Gives a channel (any slot) buffers of the given sizes.  Every buffer is
// laid out afresh and emptied; false, with nothing changed, when they no
// longer fit in the pool or a size is 0.
bool SimDigiBoardSetBufferSizes(SimDigiBoard& sim, uint16_t channel, uint16_t receive, uint16_t transmit);

// Serves one INT 14h call: reads the request from the frame and leaves the
// reply in it.
void SimDigiBoardServe(SimDigiBoard& sim, RegisterFrame& frame);

// The line side: a byte arriving (false when the receive buffer is full:
// it is lost and an overrun reported), and characters leaving the transmit
// buffer for the line (returns how many were moved into destination).
bool SimDigiBoardArrive(SimDigiBoard& sim, uint16_t channel, uint8_t byte);
uint16_t SimDigiBoardSendToLine(SimDigiBoard& sim, uint16_t channel, uint8_t* destination, uint16_t most);

// The status word of 03h for the channel (AH line, AL modem), without
// clearing the latched conditions.
uint16_t SimDigiBoardStatus(const SimDigiBoard& sim, uint16_t channel);

// The byte at position index (0 = oldest) of a buffer.
uint8_t SimDigiRingAt(const SimDigiBoard& sim, const SimDigiRing& ring, uint16_t index);
