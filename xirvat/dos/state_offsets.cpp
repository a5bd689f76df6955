// Where the request entry's fast path finds the port records and the
// lower-driver vector in XirvatState.  Compiled with -S only; see
// dos/asm_offsets.h.
#include "dos/asm_offsets.h"
#include "xirvat/xirvat_state.h"

void EmitStateOffsets() {
    ASM_OFFSET(STATE_PORT_TABLE, xirvat::XirvatState, PortTable);
    ASM_OFFSET(STATE_LOWER_DRIVER, xirvat::XirvatState, LowerDriver);
    ASM_OFFSET(STATE_PASS_THROUGH_TARGET, xirvat::XirvatState, PassThroughTarget);
    ASM_OFFSET(STATE_PASS_THROUGHS_INSIDE, xirvat::XirvatState, PassThroughsInside);
}
