# tavrix's INT 14h entry.  The port is DL; a port whose FossilMode byte is
# 00h, and any DL above 24, goes straight to the DigiBoard driver through
# the LowerDriver field of the state (875 bytes in, after the PortTable).
    .code16
    .include "dos/request_entry.inc"

    REQUEST_ENTRY TavrixRequestEntry, TavrixServe, TavrixDriverState, TavrixDriverState+875, dl, zero
