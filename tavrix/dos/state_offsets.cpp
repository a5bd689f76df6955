// Where the request entry's fast path finds the port records and the
// lower-driver vector in TavrixState.  Compiled with -S only; see
// dos/asm_offsets.h.
#include "dos/asm_offsets.h"
#include "tavrix/tavrix_state.h"

void EmitStateOffsets() {
    ASM_OFFSET(STATE_PORT_TABLE, tavrix::TavrixState, PortTable);
    ASM_OFFSET(STATE_LOWER_DRIVER, tavrix::TavrixState, LowerDriver);
}
