# tavrix's INT 14h entry.  The port is DL; a port whose FossilMode byte is
# 00h, and any DL above 24, goes straight to the DigiBoard driver through
# the LowerDriver field of the state.
#
# Programs find a FOSSIL driver by its signature: 1954h at offset 6 of the
# INT 14h handler, then the highest function number.  So the hooked entry
# starts with a short jump over those bytes into the request entry.  The
# word after the jump is the offset of the state, whose layout both drivers
# share (common/driver_layout.h): from it another program learns which
# driver this is and which handler lies below it.
    .code16
#include "dos/request_entry.inc"
#include "tavrix/dos/state_offsets.inc"

    .section .text.TavrixRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    .byte 0xEB, 0x07                   # jmp TavrixRequestEntry, just after the signature
    .word DriverState                  # offset 2: where other programs find the state
    .byte 0x90, 0x90
    .word 0x1954
    .byte 0x1B

    REQUEST_ENTRY TavrixRequestEntry, ServeRequest, DriverState+STATE_PORT_TABLE, DriverState+STATE_LOWER_DRIVER, dl, zero, caller
