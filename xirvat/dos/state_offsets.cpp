// Where the request entry and the timer entry find what they read in
// XirvatState.  Compiled with -S only; see dos/asm_offsets.h.
#include "dos/state_offsets.h"
#include "xirvat/xirvat_state.h"

void EmitStateOffsets() {
    EmitDriverStateOffsets<xirvat::XirvatState>();
    ASM_OFFSET(STATE_PASS_THROUGH_TARGET, xirvat::XirvatState, PassThroughTarget);
    ASM_OFFSET(STATE_PASS_THROUGHS_INSIDE, xirvat::XirvatState, PassThroughsInside);
}
