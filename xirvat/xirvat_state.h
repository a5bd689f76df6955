#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/driver_layout.h"
#include "common/far_memory.h"
#include "common/port_control_record.h"
#include "common/register_frame.h"

namespace xirvat {

// More characters than this held, and the next request flushes them.  With
// the one character that function 01h may add after the rule has run, at
// most kFlushThreshold + 1 are ever in use.
constexpr uint16_t kFlushThreshold = 240;
// More net status polls than this while characters are held, likewise.
constexpr uint16_t kIdlePollLimit = 40;
static_assert(kFlushThreshold + 1 <= 0xFF, "a held count fits a byte");

// Single characters written in DigiBoard mode wait here until the flush
// rule hands them to the FOSSIL driver in one block write.  The area is
// xirvat's own, one per port, so it holds exactly what the rule lets in,
// without padding.
struct __attribute__((packed)) PortOutputArea {
    uint8_t OutBuffer[kFlushThreshold + 1];  // oldest first, from the first byte on
    uint16_t PendingCount;                   // characters held in OutBuffer
    uint16_t IdlePolls;                      // status polls minus writes since the last flush
};
static_assert(sizeof(PortOutputArea) == 245, "PortOutputArea is 245 bytes");
static_assert(offsetof(PortOutputArea, PendingCount) == 241, "area layout");
static_assert(offsetof(PortOutputArea, IdlePolls) == 243, "area layout");

constexpr uint16_t kFossilInfoBlockSize = 19;

// Everything xirvat keeps while resident.  The DOS glue defines the one
// instance; host tests place it in simulated memory.
struct XirvatState {
    // The head every driver's state opens with (common/driver_layout.h);
    // the DOS entry's pass-through test reads the first two from assembly.
    PortControlRecord PortTable[kPortCount];
    FarPtr LowerDriver __attribute__((packed));  // the FOSSIL driver's INT 14h entry
    // "Xirvat", zero-terminated, written at installation: other programs
    // recognise this driver by it (common/driver_layout.h).
    char Identification[kStateNameSize];

    RegisterFrame FlushFrame;   // the flush's lower calls, so the caller's frame stays untouched
    FarPtr OutputAreasAddress;  // of OutputAreas, for the flush's block writes; set at installation
    FarPtr FossilInfoBuffer;    // FossilInfo, where the information calls find it; set at start-up
    uint32_t BreakStartTicks;   // tick count when the current break began
    uint8_t DelToBackspace;     // 1: function 02h gives a received 7Fh as 08h
    // DigiBoard-mode requests inside the adapter right now: more than one
    // means a request arrived while another was in progress.  A flush made
    // at a timer tick or by a control call counts as one.
    volatile uint8_t RequestDepth;

    // Held characters also leave at the second timer tick that finds them
    // held: none waits more than two ticks.  1 where a port held characters
    // after the last tick.
    uint8_t HeldAtLastTick[kPortCount];
    // Calls passed through to the FOSSIL driver that have not returned yet,
    // in the low seven bits; the top bit is set while a tick that met one
    // inside waits for the last to return.  Counted only once pass-throughs
    // go through the counting path: from the first control call on (see
    // docs/memory-model.md).  Nonzero, in either part, means busy.
    volatile uint8_t PassThroughsInside;
    // Where the entry's pass-through jumps: the FOSSIL driver itself until
    // the first control call, then CountingPassThrough, which enters it by
    // a call that comes back through the adapter.
    FarPtr PassThroughTarget;
    FarPtr CountingPassThrough;
    // The last ports, that PORTS=n gave no output area: they stay in FOSSIL
    // mode.  Counted from the end, so that a state cleared to zero gives
    // every port its area.
    uint8_t PortsWithoutArea;
    uint8_t FossilInfo[kFossilInfoBlockSize];  // the FOSSIL driver's information block, for 0Ah and 12h

    // Last, and the state last in the resident part (RESIDENT_TAIL): going
    // resident keeps the areas of the ports that have one and no byte more.
    PortOutputArea OutputAreas[kPortCount];
};

static_assert(HasDriverStateLayout<XirvatState>(), "other programs find the records, the vector and the name");
static_assert(sizeof(XirvatState) - offsetof(XirvatState, OutputAreas) - sizeof XirvatState::OutputAreas < alignof(XirvatState),
              "nothing but padding after the output areas");


// Only a port with an output area may be switched to DigiBoard mode.
inline bool HasOutputArea(const XirvatState& state, PortNumber port) { return port + state.PortsWithoutArea < kPortCount; }

}  // namespace xirvat
