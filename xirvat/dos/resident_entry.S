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
#
# On a port in DigiBoard mode the calls of every character are served
# here, on the caller's stack, along the routes of xirvat/routes.h, when
# the C++ would do no more than the route: no request inside the driver
# (none counted in RequestDepth: a request or a flush in progress), no received
# data waiting and the flush rule not due, with the rule's own limits.  A
# character is held with interrupts disabled, so no tick's flush splits
# it; the status poll counts itself, marks a request in progress for the
# FOSSIL call, is counted as a call inside the FOSSIL driver as the
# counting pass-through is (a tick that met it runs at its end), and
# records the data-waiting flag from the answer.  The caller gets back the
# registers RequestEntry's reply would give, from a FOSSIL driver that
# keeps what it does not answer in, as the FOSSIL standard requires, and
# its own flags.  A build
# without the fast routes (ENTRY_FAST_ROUTES 0) sends them all to the C++,
# for the test that the two agree.
    .code16
#include "dos/fossil_header.inc"
#include "dos/request_entry.inc"
#include "xirvat/dos/state_offsets.inc"
#include "dos/x86_sizes.inc"

#ifndef ENTRY_FAST_ROUTES
#define ENTRY_FAST_ROUTES 1
#endif
#if ENTRY_FAST_ROUTES
    .set HELD, ROUTES_HELD
    .set COUNTED_STATUS, ROUTES_COUNTED_STATUS
    .set BUSY_HANDLER, ROUTES_BUSY_HANDLER
#else
    .set BUSY_HANDLER, 0
    .set HELD, 0
    .set COUNTED_STATUS, 0
#endif
    .set PORT_TABLE, DriverState+STATE_PORT_TABLE
    .set FOSSIL_DRIVER, DriverState+STATE_LOWER_DRIVER
    .set PASS_THROUGH_TARGET, DriverState+STATE_PASS_THROUGH_TARGET
    .set PASS_THROUGHS_INSIDE, DriverState+STATE_PASS_THROUGHS_INSIDE
    .set REQUEST_DEPTH, DriverState+STATE_REQUEST_DEPTH
    .set PENDING_COUNT, DriverState+STATE_OUTPUT_AREAS+AREA_PENDING_COUNT
    .set IDLE_POLLS, DriverState+STATE_OUTPUT_AREAS+AREA_IDLE_POLLS
    .set OUT_BUFFER, DriverState+STATE_OUTPUT_AREAS
    .set PASS_THROUGH_MISSED, 0x80
    # On the caller's stack in a route: the caller's BX, then the INT's
    # return address and flags.
    .set INT_FLAGS_ABOVE_BX, WORD_SIZE + INT_FRAME_FLAGS

# With BX the port's record: on to the full path unless the route is all
# the C++ would do.  Leaves BX the port's output area.
.macro FLUSH_NOT_DUE name, route
    cli
    # Received data waiting, where a lower driver reports it all the time,
    # sends the request on first.
    cmpb $0, %cs:PORT_TABLE+RECORD_DATA_WAITING(%bx)
    jne .Lfull_pop_\name
    cmpb $0, %cs:REQUEST_DEPTH
    jne .Lfull_pop_\name
    imulw $AREA_SIZE, %dx, %bx
    cmpw $FLUSH_THRESHOLD, %cs:PENDING_COUNT(%bx)
    ja .Lfull_pop_\name
    cmpw $IDLE_POLL_LIMIT, %cs:IDLE_POLLS(%bx)
    jbe .L\route\()_not_due_\name
    # Many polls flush only what is held.
    cmpw $0, %cs:PENDING_COUNT(%bx)
    jne .Lfull_pop_\name
.L\route\()_not_due_\name:
.endm

.macro XIRVAT_ROUTES part, name
    .if HELD | COUNTED_STATUS
    .ifc \part, tests
    # The busy handlers go to the full path past the other tests.
    JUMP_ON_ROUTE BUSY_HANDLER, .Lrouted_\name, numbered=0
    JUMP_ON_ROUTE HELD, .Lheld_\name
    JUMP_ON_ROUTE COUNTED_STATUS, .Lstatus_\name
.Lrouted_\name:
    .else
    .irp f, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
    .if (HELD >> \f) & 1
.Lheld_\name\()_\f:
    FLUSH_NOT_DUE \name, held_\f
    # A write takes back one status poll, never below none.
    subw $1, %cs:IDLE_POLLS(%bx)
    adcw $0, %cs:IDLE_POLLS(%bx)
    incw %cs:PENDING_COUNT(%bx)
    addw %cs:PENDING_COUNT(%bx), %bx
    movb %al, %cs:OUT_BUFFER-1(%bx)
    movb $HELD_LINE_STATUS, %ah
    popw %bx
    iret
    .endif
    .if (COUNTED_STATUS >> \f) & 1
.Lstatus_\name\()_\f:
    FLUSH_NOT_DUE \name, status_\f
    incw %cs:IDLE_POLLS(%bx)
    movb $1, %cs:REQUEST_DEPTH
    # The FOSSIL driver keeps every register but its answer, so the
    # caller's go to it and come back as they are, but for AX; it gets the
    # caller's own flags.
    movw %sp, %bx
    pushw %ss:INT_FLAGS_ABOVE_BX(%bx)
    movw %ss:(%bx), %bx
    incb %cs:PASS_THROUGHS_INSIDE
    lcallw *%cs:FOSSIL_DRIVER
    # The flag is written in two steps, which no request may see between.
    cli
    imulw $PORT_RECORD_SIZE, %dx, %bx
    testb $LINE_DATA_READY, %ah
    setnz %cs:PORT_TABLE+RECORD_DATA_WAITING(%bx)
    negb %cs:PORT_TABLE+RECORD_DATA_WAITING(%bx)
    movb $0, %cs:REQUEST_DEPTH
    decb %cs:PASS_THROUGHS_INSIDE
    jnz .Lstatus_counted_\name\()_\f
.Lstatus_end_\name\()_\f:
    popw %bx
    iret
.Lstatus_counted_\name\()_\f:
    # A tick met the poll inside the FOSSIL driver: its work is due now,
    # unless another call is still inside.
    cmpb $PASS_THROUGH_MISSED, %cs:PASS_THROUGHS_INSIDE
    jne .Lstatus_end_\name\()_\f
    callw XirvatTickWork
    jmp .Lstatus_end_\name\()_\f
    .endif
    .endr
    .endif
    .endif
.endm

    # The header and the entry share one section, so the code follows the
    # header directly.
    .section .text.XirvatRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    FOSSIL_HEADER DriverState
    REQUEST_ENTRY XirvatRequestEntry, ServeRequest, PORT_TABLE, PASS_THROUGH_TARGET, dx, nonzero, caller, XIRVAT_ROUTES
