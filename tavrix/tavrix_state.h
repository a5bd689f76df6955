#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/far_memory.h"
#include "common/port_control_record.h"

namespace tavrix {

// Everything tavrix keeps while resident: the port records it hands out by
// address, the vector of the DigiBoard driver below it, and the text its
// information block points at.  Nothing of a single request is kept here,
// so a nested INT 14h cannot disturb one in progress.  The DOS glue defines
// the one instance; host tests place it in simulated memory.
struct TavrixState {
    // The DOS entry's pass-through test reads these two from assembly, at
    // the offsets dos/state_offsets.cpp hands it.
    PortControlRecord PortTable[kPortCount];
    FarPtr LowerDriver __attribute__((packed));  // the DigiBoard driver's INT 14h entry

    // Lies in the resident data so that the far address in the
    // information block stays valid for as long as the driver stays.
    char Identification[7] = {'T', 'a', 'v', 'r', 'i', 'x', '\0'};
};

static_assert(offsetof(TavrixState, PortTable) == 0, "state layout");
static_assert(offsetof(TavrixState, LowerDriver) == 875, "state layout");
static_assert(offsetof(TavrixState, Identification) == 879, "state layout");
static_assert(sizeof(TavrixState) == 886, "state layout");

}  // namespace tavrix
