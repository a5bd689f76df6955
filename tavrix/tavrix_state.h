#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/driver_layout.h"
#include "common/far_memory.h"
#include "common/port_control_record.h"

namespace tavrix {

// Everything tavrix keeps while resident: the port records it hands out by
// address, the vector of the DigiBoard driver below it, the text its
// information block points at, and the channels the DigiBoard driver
// serves.  Nothing of a single request is kept here,
// so a nested INT 14h cannot disturb one in progress.  The DOS glue defines
// the one instance; host tests place it in simulated memory.
struct TavrixState {
    // The head every driver's state opens with (common/driver_layout.h);
    // the DOS entry's pass-through test reads the first two from assembly.
    PortControlRecord PortTable[kPortCount];
    FarPtr LowerDriver __attribute__((packed));  // the DigiBoard driver's INT 14h entry

    // Lies in the resident data so that the far address in the
    // information block stays valid for as long as the driver stays.
    // Other programs find the driver by it, too (common/driver_layout.h).
    char Identification[kStateNameSize] = {'T', 'a', 'v', 'r', 'i', 'x', '\0'};

    // The ports that have a channel on the boards start-up found, from
    // FirstChannel on: only these can be switched to FOSSIL mode, since
    // the DigiBoard driver answers nothing sensible for any other.  All
    // ports until start-up narrows them.
    uint8_t FirstChannel = 0;
    uint8_t ChannelCount = kPortCount;
};

static_assert(HasDriverStateLayout<TavrixState>(), "other programs find the records, the vector and the name");
static_assert(sizeof(TavrixState) == 888, "state layout");

// Whether port has a channel, as start-up found them.
inline bool HasChannel(const TavrixState& state, PortNumber port) {
    return static_cast<uint8_t>(port - state.FirstChannel) < state.ChannelCount;
}

}  // namespace tavrix
