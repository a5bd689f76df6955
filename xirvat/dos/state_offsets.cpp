// Where the request entry and the timer entry find the port records, the output
// areas and the counts of the flush rule in XirvatState, the rule's own
// limits, and which functions it serves itself (xirvat/routes.h).
// Compiled with -S only; see dos/asm_offsets.h.
#include "dos/state_offsets.h"
#include "xirvat/dos/request_stacks.h"
#include "xirvat/fossil_operations.h"
#include "xirvat/lower_calls.h"
#include "xirvat/output_flush.h"
#include "xirvat/routes.h"
#include "xirvat/xirvat_state.h"

// The entry makes the flag from the line status with SETNZ and NEG.
static_assert(xirvat::kDataWaitingSet == 0xFF, "the data-waiting flag is 00h or FFh");

void EmitStateOffsets() {
    EmitDriverStateOffsets<xirvat::XirvatState>();
    ASM_OFFSET(STATE_PASS_THROUGH_TARGET, xirvat::XirvatState, PassThroughTarget);
    ASM_OFFSET(STATE_PASS_THROUGHS_INSIDE, xirvat::XirvatState, PassThroughsInside);
    ASM_OFFSET(STATE_OUTPUT_AREAS, xirvat::XirvatState, OutputAreas);
    ASM_OFFSET(STATE_REQUEST_DEPTH, xirvat::XirvatState, RequestDepth);
    ASM_OFFSET(RECORD_DATA_WAITING, PortControlRecord, DataWaiting);
    ASM_CONSTANT(AREA_SIZE, sizeof(xirvat::PortOutputArea));
    ASM_OFFSET(AREA_PENDING_COUNT, xirvat::PortOutputArea, PendingCount);
    ASM_OFFSET(AREA_IDLE_POLLS, xirvat::PortOutputArea, IdlePolls);

    ASM_CONSTANT(FLUSH_THRESHOLD, xirvat::kFlushThreshold);
    ASM_CONSTANT(IDLE_POLL_LIMIT, xirvat::kIdlePollLimit);
    ASM_CONSTANT(HELD_LINE_STATUS, xirvat::kHeldLineStatus);
    ASM_CONSTANT(LINE_DATA_READY, xirvat::kLineDataReady);

    ASM_CONSTANT(ROUTES_HELD, xirvat::kHeldFunctions);
    ASM_CONSTANT(ROUTES_COUNTED_STATUS, xirvat::kCountedStatusFunctions);
    ASM_CONSTANT(ROUTES_BUSY_HANDLER, xirvat::kBusyHandlerFunctions);
}
