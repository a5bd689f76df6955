# The resident manager's interrupt handlers.  They run on every hooked
# interrupt, on whatever stack it arrived, so they keep their state in cells
# reached through CS and touch no register on their pass-through paths.
#
# A wrapped call of a previous handler: set the interrupt's busy bit, take
# the caller's return address off the stack into the interrupt's cell,
# leaving the caller's flags word, and far-call the previous handler, which
# then finds exactly what an INT would have left.  Afterwards push its
# flags and the saved return address and IRET, so the caller gets every
# register and flag as the previous handler left them.  Handlers that
# return with a far return (INT 25h, 26h) leave the caller's flags word on
# the stack where the caller expects it.  While the bit is set, the cell is
# in use: the same interrupt entered again goes straight to the previous
# handler.
#
# The pop-up points (TimerRequestWaiting, IdleRequestWaiting,
# KeyboardHotKeyCheck, TryActivatePopup, ResumePopupContext,
# KeyboardPresenceCall) are resident/popup_points.S's.  A program built
# without pop-ups (add_dos_program POPUPS OFF: RESIDENT_POPUPS is 0, as for
# both drivers) has nothing there to request or run, so each point is
# defined here instead, at the path it then takes: they add no instruction
# to any path.
    .code16

#include "resident/manager_layout.h"

    .set PREVIOUS_INT05_CELL, PreviousHandlers + PREVIOUS_INT05
    .set PREVIOUS_INT08_CELL, PreviousHandlers + PREVIOUS_INT08
    .set PREVIOUS_INT09_CELL, PreviousHandlers + PREVIOUS_INT09
    .set PREVIOUS_INT10_CELL, PreviousHandlers + PREVIOUS_INT10
    .set PREVIOUS_INT13_CELL, PreviousHandlers + PREVIOUS_INT13
    .set PREVIOUS_INT14_CELL, PreviousHandlers + PREVIOUS_INT14
    .set PREVIOUS_INT16_CELL, PreviousHandlers + PREVIOUS_INT16
    .set PREVIOUS_INT17_CELL, PreviousHandlers + PREVIOUS_INT17
    .set PREVIOUS_INT25_CELL, PreviousHandlers + PREVIOUS_INT25
    .set PREVIOUS_INT26_CELL, PreviousHandlers + PREVIOUS_INT26
    .set PREVIOUS_INT28_CELL, PreviousHandlers + PREVIOUS_INT28

# Return-address cells (IP, then CS), one per wrapped interrupt.
    .section .bss.ManagerReturnCells, "aw", @nobits
    .globl ManagerReturnCells, Return08, Return28
ManagerReturnCells:
Return05:   .skip 4
Return08:   .skip 4
Return09:   .skip 4
Return10:   .skip 4
Return13:   .skip 4
Return14:   .skip 4
Return16:   .skip 4
Return17:   .skip 4
Return25:   .skip 4
Return26:   .skip 4
Return28:   .skip 4
KeyboardServiceLink: .skip 2      # KeyboardWrappedCall's own return

    .section .text.ManagerHandlers, "ax"

# The wrapped call, entered with the busy bit just set.  The return address
# moves as one doubleword (IP, then CS).
.macro WRAPPED_CALL previous, cell, bit
    popl %cs:\cell
    lcall *%cs:\previous
    pushfw
    cli
    pushl %cs:\cell
    CLEAR_BUSY \bit
    iret
.endm

# One read-modify-write instruction on the byte that holds the bit.
.macro CLEAR_BUSY bit
    .if \bit < 8
    andb $~(1 << \bit), %cs:BusyWord
    .else
    andb $~(1 << (\bit - 8)), %cs:BusyWord + 1
    .endif
.endm

# A service wrapper: INT 05h, 10h, 13h, 14h, 17h, 25h, 26h.  The busy bit
# is tested and set by one instruction, with interrupts disabled until the
# previous handler enables them.
.macro SERVICE_WRAPPER name, previous, cell, bit
    .globl \name
\name:
    cli
    btsw $\bit, %cs:BusyWord
    jc 1f
    WRAPPED_CALL \previous, \cell, \bit
1:  ljmp *%cs:\previous
.endm

    SERVICE_WRAPPER Int05Wrapper, PREVIOUS_INT05_CELL, Return05, BUSY_INT05
    SERVICE_WRAPPER Int10Wrapper, PREVIOUS_INT10_CELL, Return10, BUSY_INT10
    SERVICE_WRAPPER Int13Wrapper, PREVIOUS_INT13_CELL, Return13, BUSY_INT13
    SERVICE_WRAPPER Int14Wrapper, PREVIOUS_INT14_CELL, Return14, BUSY_INT14
    SERVICE_WRAPPER Int17Wrapper, PREVIOUS_INT17_CELL, Return17, BUSY_INT17
    SERVICE_WRAPPER Int25Wrapper, PREVIOUS_INT25_CELL, Return25, BUSY_INT25
    SERVICE_WRAPPER Int26Wrapper, PREVIOUS_INT26_CELL, Return26, BUSY_INT26

# INT 08h: with no pop-up request waiting, straight on.
    .globl TimerHandler
TimerHandler:
    cli
    cmpw $0, %cs:PopupCountdown
    jne TimerRequestWaiting
    .globl TimerPassOn
TimerPassOn:
#if !RESIDENT_POPUPS
TimerRequestWaiting:
#endif
    ljmp *%cs:PREVIOUS_INT08_CELL

# INT 28h: likewise, and also while the previous idle handler runs.
    .globl IdleHandler
IdleHandler:
    cli
    cmpw $0, %cs:PopupCountdown
    je IdlePassOn
    testb $1 << (BUSY_INT28 - 8), %cs:BusyWord + 1
    jz IdleRequestWaiting
    .globl IdlePassOn
IdlePassOn:
#if !RESIDENT_POPUPS
IdleRequestWaiting:
#endif
    ljmp *%cs:PREVIOUS_INT28_CELL

# INT 09h: a key with an entry in the hot-key table and the required shift
# state goes to the pop-up side (KeyboardHotKeyCheck, resident/popup_points.S);
# every other key to the previous handler, wrapped.  Without pop-ups
# there is no hot-key table: the check is the next instruction.
    .globl KeyboardHandler
KeyboardHandler:
    sti
    jmp KeyboardHotKeyCheck
#if !RESIDENT_POPUPS
KeyboardHotKeyCheck:
#endif
    .globl KeyboardWrapped
KeyboardWrapped:
    btsw $BUSY_INT09, %cs:BusyWord
    jc 1f
    cli
    WRAPPED_CALL PREVIOUS_INT09_CELL, Return09, BUSY_INT09
1:  ljmp *%cs:PREVIOUS_INT09_CELL

# INT 16h.  A wait for a key (AH = 00h, or 10h on an enhanced keyboard)
# reaches the BIOS as checks (AH = 01h or 11h) with interrupts enabled
# between them, each followed by an activation attempt, until a key is
# waiting; then one read, whose registers and flags are the caller's.
    .globl KeyboardServiceHandler
KeyboardServiceHandler:
    sti
    cmpw $0xF0F0, %ax               # presence calls: answered only by a linked
    je KeyboardPresenceCall         # node, so only with pop-ups linked
    cmpw $0xE0E0, %ax
    je KeyboardPresenceCall
    testb $1 << BUSY_INT16, %cs:BusyWord
    jnz .Lkeyboard_pass
    testb %ah, %ah
    jz .Lwait_plain
    cmpb $0x10, %ah
    jne .Lkeyboard_one_call
    cmpb $0, %cs:EnhancedKeyboard
    je .Lkeyboard_one_call
1:  movb $0x11, %ah
    callw KeyboardWrappedCall
    callw KeyboardAfterCheck
    jnz 1b
    movb $0x10, %ah
    jmp .Lkeyboard_one_call
.Lwait_plain:
    movb $0x01, %ah
    callw KeyboardWrappedCall
    callw KeyboardAfterCheck
    jnz .Lwait_plain
    movb $0x00, %ah
.Lkeyboard_one_call:
    callw KeyboardWrappedCall
    cli
    jmp TryActivatePopup            # checks the busy word itself
.Lkeyboard_pass:
#if !RESIDENT_POPUPS
KeyboardPresenceCall:
#endif
    ljmp *%cs:PREVIOUS_INT16_CELL

#if !RESIDENT_POPUPS
# Without pop-ups there is nothing to activate and nothing to resume; only
# the start-up code's exit path calls the latter.
TryActivatePopup:
    iret
    .pushsection .transient.text.ResumePopupContext, "ax"
    .globl ResumePopupContext
ResumePopupContext:
    retl
    .popsection
#endif

# A wrapped call of the previous INT 16h handler with the caller's frame
# below this routine's own return address; the frame is back on the stack,
# with the handler's flags, and bit 6 clear when it returns.
KeyboardWrappedCall:
    btsw $BUSY_INT16, %cs:BusyWord
    popw %cs:KeyboardServiceLink
    popl %cs:Return16
    cli
    lcall *%cs:PREVIOUS_INT16_CELL
    sti
    pushfw
    pushl %cs:Return16
    pushw %cs:KeyboardServiceLink
    CLEAR_BUSY BUSY_INT16
    retw

# After a check: an activation attempt (entered as by an interrupt), then
# ZF clear exactly when the check said no key is waiting.
KeyboardAfterCheck:
    cli
    pushfw
    pushw %cs
    callw TryActivatePopup
    sti
    pushw %bp
    movw %sp, %bp
    testb $0x40, 8(%bp)             # ZF in the flags the check returned
    popw %bp
    retw
