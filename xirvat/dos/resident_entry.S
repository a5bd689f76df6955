# xirvat's INT 14h entry.  The whole of DX names the port; a port whose
# FossilMode is not 00h is in FOSSIL mode and its calls go straight to the
# FOSSIL driver below, without leaving the fast path: through the
# pass-through target, which from the first control call on is the
# counting path of timer_entry.S.
#
# To a FOSSIL program the adapter must look like the FOSSIL driver it
# stands on, and such programs look for a driver by the FOSSIL signature
# at the start of the INT 14h handler.  The handler therefore starts with
# the FOSSIL header (dos/fossil_header.inc), and start-up copies the
# driver's highest function number into it before hooking.
    .code16
#include "dos/fossil_header.inc"
#include "dos/request_entry.inc"
#include "xirvat/dos/state_offsets.inc"

    # The header and the entry share one section, so the code follows the
    # header directly.
    .section .text.XirvatRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    FOSSIL_HEADER DriverState
    REQUEST_ENTRY XirvatRequestEntry, ServeRequest, DriverState+STATE_PORT_TABLE, DriverState+STATE_PASS_THROUGH_TARGET, dx, nonzero, caller
