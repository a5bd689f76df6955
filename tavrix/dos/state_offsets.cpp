// Where the request entry finds what it reads in TavrixState.  Compiled
// with -S only; see dos/asm_offsets.h.
#include "dos/state_offsets.h"
#include "tavrix/tavrix_state.h"

void EmitStateOffsets() { EmitDriverStateOffsets<tavrix::TavrixState>(); }
