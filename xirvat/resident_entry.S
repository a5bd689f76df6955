# xirvat's INT 14h entry.  The whole of DX names the port; a port whose
# FossilMode is not 00h is in FOSSIL mode and its calls go straight to the
# FOSSIL driver below, without leaving the fast path.
    .code16
    .include "dos/request_entry.inc"

    # Where the entry's fast path finds the lower-driver vector inside
    # XirvatState (xirvat_state.h checks the offset).
    .set LOWER_DRIVER_OFFSET, 875

    REQUEST_ENTRY AdapterEntryDos, XirvatServe, Xirvat, Xirvat+LOWER_DRIVER_OFFSET, dx, nonzero
