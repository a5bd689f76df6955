#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "common/register_frame.h"
#include "tests/doubles/lower_call_log.h"

// A FOSSIL driver (revision 5) on simulated ports, for running xirvat and
// FOSSIL test programs without serial hardware.  It serves one INT 14h
// call on a RegisterFrame at a time, as the driver under xirvat or as a
// resident stand-in for a real driver, and needs nothing but far memory:
// no allocation and no library, so the same code builds for DOS.
//
// Served: 00h set line parameters, 01h transmit (waiting), 02h receive
// (waiting), 03h status, 04h activate, 06h DTR, 08h send pending output,
// 09h and 0Ah purge output and input, 0Ch read ahead, 0Fh flow control,
// 18h block read, 19h block write, 1Ah break, 1Bh information block.
// Other functions, and ports from kSimFossilPortCount on, leave every
// register and the flags as they were.  A served call changes only the
// registers it answers in, as a FOSSIL driver must; with ClobberUnpromised
// (the default) it also turns the arithmetic flags over, which no function
// returns (tests/doubles/unpromised_registers.h).

constexpr unsigned kSimFossilPortCount = 25;
constexpr uint16_t kSimFossilRingSize = 256;  // bytes each buffer can hold
// The host tests read the log.  The DOS fixture keeps its own, of register
// packs (tests/fixtures/lowerdrv), in a segment with no room for this one,
// and builds with SIM_CALL_LOG_SIZE=1.
#ifndef SIM_CALL_LOG_SIZE
#define SIM_CALL_LOG_SIZE 64
#endif
constexpr unsigned kSimFossilLogSize = SIM_CALL_LOG_SIZE;
constexpr uint8_t kSimFossilIdentSize = 40;

struct SimFossilRing {
    uint8_t Bytes[kSimFossilRingSize];
    uint16_t Start;  // oldest byte
    uint16_t Count;
};

struct SimFossilPort {
    bool Active;  // activated by 04h
    bool Dtr;
    bool Carrier;
    bool BreakOn;
    uint16_t BreaksStarted;
    uint8_t LineParameters;  // as 00h set it
    uint8_t FlowControl;     // as 0Fh set it
    // Buffer sizes as reported; a buffer holds the smaller of this and
    // kSimFossilRingSize.
    uint16_t InputSize;
    uint16_t OutputSize;
    uint16_t BlockWriteLimit;  // most characters one block write takes
    // 02h found nothing received: nothing can arrive while it waits, so it
    // answers AX = 0000h at once and counts it here.
    uint16_t EmptyReceives;
    SimFossilRing Input;
    SimFossilRing Output;  // taken for sending, not yet on the line
};

using SimFossilCall = SimLowerCall;

struct SimFossil {
    SimFossilPort Ports[kSimFossilPortCount];
    uint8_t Revision;
    char Ident[kSimFossilIdentSize];  // zero-terminated, found through the info block
    FarPtr IdentAddress;
    // Told of every character the driver takes for sending (01h, 19h), in
    // the order it takes them.
    void (*Accepted)(void* context, uint16_t port, uint8_t character);
    void* AcceptedContext;
    bool ClobberUnpromised;
    // The first kSimFossilLogSize calls since the log was cleared.
    SimFossilCall Log[kSimFossilLogSize];
    uint16_t LogCount;
    uint16_t CallsNotLogged;
};

// Every port inactive, empty, carrier present, DTR low, buffer sizes 256,
// no block-write limit; revision 1; an identification text;
// ClobberUnpromised; the log cleared.  The sim must lie where FarAddressOf reaches it.
void SimFossilReset(SimFossil& sim);
void SimFossilClearLog(SimFossil& sim);

// Serves one INT 14h call: reads the request from the frame and leaves the
// reply in it.
void SimFossilServe(SimFossil& sim, RegisterFrame& frame);

// The line side: a byte arriving (false when the input buffer is full and
// it is lost), and characters leaving the output buffer for the line
// (returns how many were moved into the destination).
bool SimFossilArrive(SimFossil& sim, uint16_t port, uint8_t byte);
uint16_t SimFossilSendToLine(SimFossil& sim, uint16_t port, uint8_t* destination, uint16_t most);

// The status word of function 03h for the port.
uint16_t SimFossilStatus(const SimFossil& sim, uint16_t port);
