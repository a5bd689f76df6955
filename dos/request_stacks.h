#pragma once
#include <stdint.h>

// The request entry's private stacks (dos/request_entry.inc), end to end,
// one per nesting level.  CallPreviousHandler tells the level it runs on
// by comparing with the boundary between the two.  A level holds the
// request logic's deepest use (lower calls included), the 36-byte copy of
// the caller's registers kept for the reply, and at least 128 bytes more
// for hardware interrupts that arrive meanwhile.
constexpr uint16_t kRequestStackSize = 300;
constexpr uint16_t kRequestStackLevels = 2;
static_assert(kRequestStackSize % 4 == 0, "each level's top stays doubleword aligned");
static_assert(kRequestStackLevels == 2, "CallPreviousHandler tells two levels apart");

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
