// Where the request entry finds what it reads in TavrixState, and which
// functions it serves itself (tavrix/routes.h).  Compiled with -S only;
// see dos/asm_offsets.h.
#include "dos/state_offsets.h"
#include "tavrix/dos/request_stacks.h"
#include "tavrix/routes.h"
#include "tavrix/tavrix_state.h"

void EmitStateOffsets() {
    EmitDriverStateOffsets<tavrix::TavrixState>();
    ASM_OFFSET(RECORD_FUNCTIONS_USED, PortControlRecord, FunctionsUsed);

    ASM_CONSTANT(ROUTES_HAND_ON, tavrix::kHandOnFunctions);
    ASM_CONSTANT(ROUTES_LOWER_CALL_CLEAR_AH, tavrix::kLowerCallClearAHFunctions);
    ASM_CONSTANT(ROUTES_HIGHEST, HighestRouted(tavrix::kHandOnFunctions | tavrix::kLowerCallClearAHFunctions));
}
