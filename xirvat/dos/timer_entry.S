# The timer's part in sending held characters, and the counting path of
# calls passed through.
#
# At every tick, once the previous INT 08h handler has run (the BIOS has
# sent the end of interrupt, so the FOSSIL driver's own UART interrupt can
# come while it works), TickWork looks whether the FOSSIL driver is free:
#
#   - no request is on the private stacks (RequestStackNext is at their
#     end): every call the entry does not pass straight through holds a
#     level from before its first look at the adapter's data until after
#     its last lower call, and a tick's own work holds both levels;
#   - no call passed through is inside the FOSSIL driver (the low seven
#     bits of PassThroughsInside are 0): from the first control call on,
#     the entry's pass-through jumps to CountingPassThrough, which counts
#     the call from before the driver is entered until after it has
#     returned.  Its top bit says that a tick met a pass-through inside
#     (PASS_THROUGH_MISSED), so that the count's decrement alone tells the
#     common return, nothing missed and no other call inside, from the
#     rest.
#
# Both counts change with interrupts disabled or before the driver is
# entered; a tick that interrupts a pass-through between the entry's STI
# and the count's increment runs to its end before that call goes on, so
# it never shares the driver with it.  When the driver is free, the tick
# runs ServeTimerTick with interrupts enabled.  When it is not, the work
# waits for the busy call to end rather than for the next tick: a request
# on the private stacks returns to its caller through TickCatchUp (the
# outermost request's return address is exchanged for it), a counted
# pass-through through the end of CountingPassThrough.  So a program that
# goes on calling INT 14h delays the work by one call, not by a tick.
    .code16
#include "dos/asm_offsets.inc"
#include "dos/x86_sizes.inc"
#include "xirvat/dos/state_offsets.inc"
#include "dos/stack_address.inc"

    .set PASS_THROUGHS_INSIDE, DriverState+STATE_PASS_THROUGHS_INSIDE
    .set PASS_THROUGH_MISSED, 0x80
    .set PASS_THROUGH_COUNT, 0x7F
    .set FOSSIL_DRIVER, DriverState+STATE_LOWER_DRIVER
    # The outermost request's caller, kept at its level's top.
    .set OUTER_CALLER_SP, RequestStacksEnd - LEVEL_TOP_SIZE + LEVEL_CALLER_STACK
    .set OUTER_CALLER_SS, RequestStacksEnd - LEVEL_TOP_SIZE + LEVEL_CALLER_SS
    # Where the FOSSIL driver runs during a tick's work: the inner level,
    # from its top down.
    .set TICK_DRIVER_STACK, RequestStacksBoundary

    .section .text.XirvatTimer, "ax"

# INT 08h: the previous handler first, as after an INT.
    .globl XirvatTimerEntry
XirvatTimerEntry:
    pushfw
    lcallw *%cs:PreviousTimerHandler
    callw TickWork
    iret

# With interrupts disabled; every register is kept, the flags are not.
    .globl XirvatTickWork
XirvatTickWork:
TickWork:
    cli
    STACK_ADDRESS cmpw $RequestStacksEnd, %cs:RequestStackNext
    jne .Lrequest_inside
    testb $PASS_THROUGH_COUNT, %cs:PASS_THROUGHS_INSIDE
    jnz .Lpass_through_inside
    movb $0, %cs:PASS_THROUGHS_INSIDE  # nothing inside: the missed bit goes
    # Both levels: the tick's work on the outer one, the FOSSIL driver on
    # the inner one, whose top the outer level's top names as the stack of
    # the lower calls (CallPreviousHandler).  The interrupted program's
    # stack is not used: it may be one that only has room for interrupts.
    # A request that interrupts the work finds every level in use and is
    # not served.
    movw %ss, %cs:TickCallerSS
    movl %esp, %cs:TickCallerSP
    lssl %cs:RequestStackNext, %esp
    STACK_ADDRESS movw $RequestStacksStart, %cs:RequestStackNext
    movb $1, %cs:TickRunning
    pushw %cs
    STACK_ADDRESS_ENDING 4, pushl $TICK_DRIVER_STACK
    pushw %fs
    pushw %ds
    pushw %es
    pushal
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    sti
    calll ServeTimerTick
    cli
    popal
    popw %es
    popw %ds
    popw %fs
    # The interrupted stack stays in its cells: no other tick's work can
    # begin before this one has given the levels back.
    lssl %cs:TickCallerSP, %esp
    STACK_ADDRESS movw $RequestStacksEnd, %cs:RequestStackNext
    movb $0, %cs:TickRunning
    retw
.Lpass_through_inside:
    orb $PASS_THROUGH_MISSED, %cs:PASS_THROUGHS_INSIDE
    retw
.Lrequest_inside:
    # The tick's own work in progress, or a request whose return already
    # comes here: nothing more to arrange.
    cmpb $0, %cs:TickRunning
    jne .Lwait
    cmpb $0, %cs:CatchUpArmed
    jne .Lwait
    movb $1, %cs:CatchUpArmed
    pushw %ds
    pushw %si
    STACK_ADDRESS movw %cs:OUTER_CALLER_SP, %si      # the caller's ESP may carry a high word
    STACK_ADDRESS movw %cs:OUTER_CALLER_SS, %ds
    pushl (%si)                         # its return address: IP, then CS
    popl %cs:CatchUpReturn
    movw $TickCatchUp, INT_FRAME_IP(%si)
    movw %cs, INT_FRAME_CS(%si)
    popw %si
    popw %ds
.Lwait:
    retw

# The outermost request's return, when a tick met it: the tick's work,
# then on to the caller with the request's registers and flags.
TickCatchUp:
    pushl %cs:CatchUpReturn
    pushfw
    cli
    movb $0, %cs:CatchUpArmed
    callw TickWork
    popfw
    lretw

# A call passed through from the first control call on: the FOSSIL driver
# finds the caller's registers and, under its return address, the
# caller's flags, as after the caller's INT; the caller gets back what the
# driver returned, registers and flags, whether it ended with IRET or with
# RETF 2.  The caller's stack holds eight bytes more meanwhile: the
# caller's BP, then the copy of its flags.  Each change of the count is
# one instruction, which no interrupt splits, so the return needs no CLI:
# a tick that comes after the decrement finds the count as it now is.
    .globl XirvatCountingPassThrough
XirvatCountingPassThrough:
    incb %cs:PASS_THROUGHS_INSIDE
    pushw %bp
    movw %sp, %bp                       # BP, then the caller's IP, CS and flags
    pushw WORD_SIZE + INT_FRAME_FLAGS(%bp)
    movw (%bp), %bp
    lcallw *%cs:FOSSIL_DRIVER
    pushfw
    decb %cs:PASS_THROUGHS_INSIDE
    jnz .Lcounted_other
.Lcounted_return:
    popfw
    leaw WORD_SIZE(%esp), %sp           # over the BP cell; lea keeps the flags and SP wraps as a push would
    lretw $INT_FRAME_FLAGS_SIZE
.Lcounted_other:
    # Another call still inside, or a tick missed: the work is due only
    # when the count is 0 with the missed bit set.
    cmpb $PASS_THROUGH_MISSED, %cs:PASS_THROUGHS_INSIDE
    jne .Lcounted_return
    callw TickWork
    jmp .Lcounted_return

    .section .bss.XirvatTimerCells, "aw", @nobits
    .balign 4
TickCallerSP:    .skip 4               # ESP, then SS, as LSS reads them
TickCallerSS:    .skip 2
CatchUpReturn:   .skip 4
TickRunning:     .skip 1
CatchUpArmed:    .skip 1               # the outermost request returns through TickCatchUp

    .section .data.PreviousTimerHandler, "aw"
    .balign 4
    .globl PreviousTimerHandler
PreviousTimerHandler:
    .long 0
