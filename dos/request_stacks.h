#pragma once
#include <stdint.h>

// The request entry's private stacks (dos/request_entry.inc), end to end,
// one per nesting level.  CallPreviousHandler tells the level it runs on
// by comparing with the boundary between the two.
constexpr uint16_t kRequestStackLevels = 2;
static_assert(kRequestStackLevels == 2, "CallPreviousHandler tells two levels apart");

// The bytes of each level, for the driver whose state is State: the
// deepest use measured in the bench's traffic (STKDEPTH; lower calls and
// the 36-byte copy of the caller's registers kept for the reply included)
// and at least 128 bytes more for hardware interrupts that arrive
// meanwhile.  Each driver names its own in its dos/request_stacks.h; the
// build hands it to the entry's assembly (dos/state_offsets.h).
template <uint16_t Bytes>
struct RequestStackLevel {
    static_assert(Bytes % 4 == 0, "each level's top stays doubleword aligned");
    static constexpr uint16_t kSize = Bytes;
};
template <class State>
struct RequestStacksOf;

// The entry's own test program and the test fixtures' drivers, which use
// the entry without a driver's state.
struct FixtureRequestStacks : RequestStackLevel<300> {};

// AX for a request that finds every level in use: it is not served, and
// every other register comes back as the caller passed it.
constexpr uint16_t kRequestRefusedAX = 0xFFFF;

// The top of a level as the entry leaves it, lowest address first: the
// caller's FS (the compiled code loads FS for far memory), then the
// caller's SS:ESP in the order LSS reads them.  The lower calls run on
// the stack named here; xirvat's timer work names another one.
struct [[gnu::packed]] RequestLevelTop {
    uint16_t CallerFS;
    uint32_t CallerESP;
    uint16_t CallerSS;
};
static_assert(sizeof(RequestLevelTop) == 8, "FS, then a far pointer for LSS");

// What an INT leaves on the caller's stack, lowest address first; the
// entry takes the Flags from here and puts the reply's there, and the
// handlers that pass a call on move the return address and keep the Flags.
struct InterruptReturn {
    uint16_t IP;
    uint16_t CS;
    uint16_t Flags;
};
