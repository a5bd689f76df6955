# tavrix's INT 14h entry.  The port is DL; a port whose FossilMode byte is
# 00h, and any DL above 24, goes straight to the DigiBoard driver through
# the LowerDriver field of the state.  The entry opens with the FOSSIL
# header (dos/fossil_header.inc), which jumps into the request entry.
#
# On a port in FOSSIL mode the calls of every character are served here,
# on the caller's stack, along the routes of tavrix/routes.h: a function
# handed on records its bit and jumps to the DigiBoard driver, which
# answers the caller itself; 02h calls it and gives the caller its AL with
# AH := 00h, every other register and the flags as the caller passed them,
# as RequestEntry's reply would.  A build without the fast routes
# (ENTRY_FAST_ROUTES 0) sends them all to the C++, for the test that the
# two agree.
    .code16
#include "dos/fossil_header.inc"
#include "dos/request_entry.inc"
#include "tavrix/dos/state_offsets.inc"
#include "dos/x86_sizes.inc"

#ifndef ENTRY_FAST_ROUTES
#define ENTRY_FAST_ROUTES 1
#endif
#if ENTRY_FAST_ROUTES
    .set HAND_ON, ROUTES_HAND_ON
    .set LOWER_CALL_CLEAR_AH, ROUTES_LOWER_CALL_CLEAR_AH
#else
    .set HAND_ON, 0
    .set LOWER_CALL_CLEAR_AH, 0
#endif
    .set PORT_TABLE, DriverState+STATE_PORT_TABLE
    .set DIGIBOARD_DRIVER, DriverState+STATE_LOWER_DRIVER
    # On the caller's stack once 02h has saved its registers: ES, DS, then
    # PUSHAD's image, then the INT's return address and flags.
    .set SAVED_EAX, 2 * WORD_SIZE + FRAME_AX - FRAME_PUSHAD
    .set SAVED_EBP, 2 * WORD_SIZE + FRAME_BP - FRAME_PUSHAD
    .set SAVED_INT_FLAGS, 2 * WORD_SIZE + (FRAME_ES - FRAME_PUSHAD) + INT_FRAME_FLAGS

# The function's bit in the port's record, as RequestEntry sets it.
.macro RECORD_FUNCTION function
    orb $(1 << (\function & 7)), %cs:PORT_TABLE+RECORD_FUNCTIONS_USED+(\function >> 3)(%bx)
.endm

.macro TAVRIX_ROUTES part, name
    .if HAND_ON | LOWER_CALL_CLEAR_AH
    .ifc \part, tests
    # Numbers above the routed ones, nearly every other call, pay for one
    # test; the routed ones are told apart out of the way.
    cmpb $ROUTES_HIGHEST, %ah
    jbe .Lroutes_\name
    .else
.Lroutes_\name:
    JUMP_ON_ROUTE HAND_ON, .Lhand_on_\name
    JUMP_ON_ROUTE LOWER_CALL_CLEAR_AH, .Llower_call_\name
    jmp .Lfull_pop_\name
    .irp f, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
    .if (HAND_ON >> \f) & 1
.Lhand_on_\name\()_\f:
    RECORD_FUNCTION \f
    popw %bx
    sti
    ljmpw *%cs:DIGIBOARD_DRIVER
    .endif
    .if (LOWER_CALL_CLEAR_AH >> \f) & 1
.Llower_call_\name\()_\f:
    RECORD_FUNCTION \f
    popw %bx
    # Every register the driver might change, high halves included, so
    # that only AX comes back changed; the driver gets the caller's own
    # flags, and the IRET at the end gives them back.
    pushal
    pushw %ds
    pushw %es
    movw %sp, %bp
    pushw SAVED_INT_FLAGS(%bp)
    movw SAVED_EBP(%bp), %bp
    lcallw *%cs:DIGIBOARD_DRIVER
    movw %sp, %bp
    movb $0, %ah
    movw %ax, SAVED_EAX(%bp)
    popw %es
    popw %ds
    popal
    iret
    .endif
    .endr
    .endif
    .endif
.endm

    .section .text.TavrixRequestEntry, "ax"
    .globl Int14Entry
Int14Entry:
    FOSSIL_HEADER DriverState

    REQUEST_ENTRY TavrixRequestEntry, ServeRequest, PORT_TABLE, DIGIBOARD_DRIVER, dl, zero, caller, TAVRIX_ROUTES
