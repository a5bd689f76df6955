#pragma once
#include <stdint.h>

#include "common/register_frame.h"
#include "xirvat/xirvat_state.h"

// The adapter's resident state in DOS; the INT 14h entry (resident_entry.S)
// reads its PortTable and LowerDriver directly.
extern XirvatState Xirvat;

extern "C" {
// The INT 14h handler that start-up hooks in slot 16.
void AdapterEntryDos();
// Runs one request that left the entry's fast path: 0 to reply with the
// frame, 1 to hand it, as it stands, to the FOSSIL driver.
uint8_t XirvatServe(RegisterFrame* frame);
}
