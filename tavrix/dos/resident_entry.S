# tavrix's INT 14h entry.  The port is DL; a port whose FossilMode byte is
# 00h, and any DL above 24, goes straight to the DigiBoard driver through
# the LowerDriver field of the state.  The entry opens with the FOSSIL
# header (dos/fossil_header.inc), which jumps into the request entry.
    .code16
#include "dos/fossil_header.inc"
#include "dos/request_entry.inc"
#include "tavrix/dos/state_offsets.inc"

    .section .text.TavrixRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    FOSSIL_HEADER DriverState

    REQUEST_ENTRY TavrixRequestEntry, ServeRequest, DriverState+STATE_PORT_TABLE, DriverState+STATE_LOWER_DRIVER, dl, zero, caller
