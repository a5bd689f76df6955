# xirvat's INT 14h entry.  The whole of DX names the port; a port whose
# FossilMode is not 00h is in FOSSIL mode and its calls go straight to the
# FOSSIL driver below, without leaving the fast path: through the
# pass-through target, which from the first control call on is the
# counting path of timer_entry.S.
#
# To a FOSSIL program the adapter must look like the FOSSIL driver it
# stands on, and such programs look for a driver by the FOSSIL signature
# at the start of the INT 14h handler: the word 1954h at offset 6 and the
# highest function number at offset 8.  The handler therefore starts with
# that header and jumps over it; start-up copies the driver's highest
# function number into it before hooking.  The word after the jump is the
# offset of the state, as in tavrix's entry (common/driver_layout.h).
    .code16
#include "dos/request_entry.inc"
#include "xirvat/dos/state_offsets.inc"

    # The header and the entry share one section, so the code follows the
    # header directly.
    .section .text.XirvatRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    jmp .Lentry                        # a short jump: two bytes
    .word DriverState                  # offset 2: where other programs find the state
    .byte 0x90, 0x90
    .word 0x1954                       # offset 6
    .byte 0x1B                         # offset 8: written at start-up
.Lentry:
    REQUEST_ENTRY XirvatRequestEntry, ServeRequest, DriverState+STATE_PORT_TABLE, DriverState+STATE_PASS_THROUGH_TARGET, dx, nonzero, caller
