// Where the request entry's fast path finds the port records and the
// lower-driver vector in TavrixState, and which functions it serves
// itself (tavrix/routes.h).  Compiled with -S only; see
// dos/asm_offsets.h.
#include "common/route_constants.h"
#include "dos/asm_offsets.h"
#include "tavrix/routes.h"
#include "tavrix/tavrix_state.h"

void EmitStateOffsets() {
    ASM_OFFSET(STATE_PORT_TABLE, tavrix::TavrixState, PortTable);
    ASM_OFFSET(STATE_LOWER_DRIVER, tavrix::TavrixState, LowerDriver);
    ASM_OFFSET(RECORD_FUNCTIONS_USED, PortControlRecord, FunctionsUsed);

    ASM_CONSTANT(ROUTES_HAND_ON, tavrix::kHandOnFunctions);
    ASM_CONSTANT(ROUTES_LOWER_CALL_CLEAR_AH, tavrix::kLowerCallClearAHFunctions);
    ASM_CONSTANT(ROUTES_HIGHEST, HighestRouted(tavrix::kHandOnFunctions | tavrix::kLowerCallClearAHFunctions));
}
