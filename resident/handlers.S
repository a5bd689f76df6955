# The resident manager's interrupt handlers.  They run on every hooked
# interrupt, on whatever stack it arrived, so they keep their state in cells
# reached through CS, and every register they borrow on the way to a
# previous handler is back before it runs.
#
# A wrapped call of a previous handler: set the interrupt's busy bit, take
# the caller's return address off the stack into the interrupt's cell,
# leaving the caller's flags word, and enter the previous handler with a
# return address of the wrapper's own below that word, so that it finds
# exactly what an INT would have left.  Afterwards push its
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

#include "dos/asm_offsets.inc"
#include "dos/x86_sizes.inc"
#include "resident/manager_layout.h"
#include "resident/resident_offsets.inc"

    .set PREVIOUS_INT08_CELL, PreviousHandlers + PREVIOUS_INT08
    .set PREVIOUS_INT14_CELL, PreviousHandlers + PREVIOUS_INT14
    .set PREVIOUS_INT16_CELL, PreviousHandlers + PREVIOUS_INT16
    .set PREVIOUS_INT28_CELL, PreviousHandlers + PREVIOUS_INT28

    # The wrapped calls index both cell tables by shifting the busy bit.
    .if 1 << FAR_POINTER_SHIFT != HANDLER_CELL_SIZE
    .error "the previous handlers' cells are not far pointers"
    .endif

    # Above BP once a handler has borrowed BX and BP: BP, BX, then the
    # words that were on top before.
    .set BORROWED_BX, WORD_SIZE
    .set ABOVE_BORROWED, 2 * WORD_SIZE
    # WrappedCallStart's: the bit's address (the wrapper's return address),
    # then the interrupt's return frame.
    .set START_BIT_ADDRESS, ABOVE_BORROWED
    .set START_INT_FRAME, START_BIT_ADDRESS + WORD_SIZE
    # WrappedCallEnd's: the previous handler's flags, then the return
    # address behind the wrapper's second call, which the bit precedes.
    .set END_FLAGS, ABOVE_BORROWED
    .set END_RETURN, END_FLAGS + WORD_SIZE
    .set BIT_BEFORE_END_RETURN, -(1 + NEAR_CALL_SIZE)

# Return-address cells (IP, then CS), one per wrapped interrupt.
    .section .bss.ManagerReturnCells, "aw", @nobits
    .globl ManagerReturnCells, Return08, Return28
ManagerReturnCells:
Return05:   .skip FAR_POINTER_SIZE
Return08:   .skip FAR_POINTER_SIZE
Return09:   .skip FAR_POINTER_SIZE
Return10:   .skip FAR_POINTER_SIZE
Return13:   .skip FAR_POINTER_SIZE
Return14:   .skip FAR_POINTER_SIZE
Return16:   .skip FAR_POINTER_SIZE
Return17:   .skip FAR_POINTER_SIZE
Return25:   .skip FAR_POINTER_SIZE
Return26:   .skip FAR_POINTER_SIZE
Return28:   .skip FAR_POINTER_SIZE
KeyboardServiceLink: .skip WORD_SIZE  # KeyboardWrappedCall's own return

# The wrapped interrupts find both their cells at four times their bit.
.macro CELLS_AT_FOUR_TIMES_THE_BIT previous, cell, bit
    .if \previous != FAR_POINTER_SIZE * \bit || \cell - ManagerReturnCells != FAR_POINTER_SIZE * \bit
    .error "the cells are not at four times the busy bit"
    .endif
.endm
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT05, Return05, BUSY_INT05
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT09, Return09, BUSY_INT09
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT10, Return10, BUSY_INT10
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT13, Return13, BUSY_INT13
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT14, Return14, BUSY_INT14
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT17, Return17, BUSY_INT17
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT25, Return25, BUSY_INT25
    CELLS_AT_FOUR_TIMES_THE_BIT PREVIOUS_INT26, Return26, BUSY_INT26

    .section .text.ManagerHandlers, "ax"

# One read-modify-write instruction on the byte that holds the bit.
.macro CLEAR_BUSY bit
    .if \bit < 8
    andb $~(1 << \bit), %cs:BusyWord
    .else
    andb $~(1 << (\bit - 8)), %cs:BusyWord + 1
    .endif
.endm

# The wrapped interrupts share one body.  Each one's wrapper is a call of
# WrappedCallStart followed by its busy bit, which is also its place among
# the cells: its previous-handler and return-address cells lie at four
# times the bit.  The previous handler returns to the call of
# WrappedCallEnd behind the bit, which finds the bit four bytes before its
# own return address.  The body borrows BX and BP on the caller's stack
# while interrupts are disabled and gives them back before the previous
# handler runs, and again before the caller gets its results.
.macro WRAPPER name, bit
    .globl \name
\name:
    callw WrappedCallStart
.Lwrapper_bit\@:
    .byte \bit
    callw WrappedCallEnd
    .if .Lwrapper_bit\@ - . != BIT_BEFORE_END_RETURN
    .error "WrappedCallEnd does not find the bit before its return address"
    .endif
.endm

# A service wrapper: INT 05h, 10h, 13h, 14h, 17h, 25h, 26h.  The busy bit
# is tested and set by one instruction, with interrupts disabled until the
# previous handler enables them.
    WRAPPER Int05Wrapper, BUSY_INT05
    WRAPPER Int10Wrapper, BUSY_INT10
    WRAPPER Int13Wrapper, BUSY_INT13
    WRAPPER Int14Wrapper, BUSY_INT14
    WRAPPER Int17Wrapper, BUSY_INT17
    WRAPPER Int25Wrapper, BUSY_INT25
    WRAPPER Int26Wrapper, BUSY_INT26

# Entered with the caller's IP, CS and flags on the stack and the wrapper's
# return address above them.  With the busy bit clear: set it, move the
# caller's return address (IP, then CS) into the return-address cell, put
# the wrapper's second call in its place and enter the previous handler,
# which finds what an INT would have left.  With the bit set: enter the
# previous handler with the caller's words as they are.  Either way by a
# far return through the previous-handler cell's value, pushed below BX and
# BP so that both come back first.
WrappedCallStart:
    cli
    pushw %bx
    pushw %bp
    movw %sp, %bp                   # BP, BX, the bit's address, IP, CS, flags
    movw START_BIT_ADDRESS(%bp), %bx
    movzbw %cs:(%bx), %bx
    btsw %bx, %cs:BusyWord
    jc .Lwrapped_busy
    shlw $FAR_POINTER_SHIFT, %bx
    pushl START_INT_FRAME + INT_FRAME_IP(%bp)
    popl %cs:ManagerReturnCells(%bx)
    pushl %cs:PreviousHandlers(%bx)
    movw START_BIT_ADDRESS(%bp), %bx
    incw %bx                        # the wrapper's second call
    movw %bx, START_INT_FRAME + INT_FRAME_IP(%bp)
    movw %cs, START_INT_FRAME + INT_FRAME_CS(%bp)
.Lenter_previous:
    movw BORROWED_BX(%bp), %bx
    popl BORROWED_BX(%bp)           # over BX and the bit's address
    popw %bp
    lretw
.Lwrapped_busy:
    shlw $FAR_POINTER_SHIFT, %bx
    pushl %cs:PreviousHandlers(%bx)
    jmp .Lenter_previous

# Back from the previous handler, with its registers and flags, and the
# caller's flags word still on the stack where a far return left it: push
# those flags, then the caller's return address, clear the busy bit and
# IRET.
WrappedCallEnd:
    pushfw
    cli
    pushw %bx
    pushw %bp
    movw %sp, %bp                   # BP, BX, the flags, the return address
    movw END_RETURN(%bp), %bx
    movzbw %cs:BIT_BEFORE_END_RETURN(%bx), %bx
    btrw %bx, %cs:BusyWord
    shlw $FAR_POINTER_SHIFT, %bx
    pushw END_FLAGS(%bp)
    popw END_RETURN(%bp)
    pushl %cs:ManagerReturnCells(%bx)
    movw BORROWED_BX(%bp), %bx
    popl BORROWED_BX(%bp)           # over BX and the flags' old place
    popw %bp
    iret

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
    WRAPPER KeyboardWrapped, BUSY_INT09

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
    movw %sp, %bp                   # BP, this routine's return, the check's IP, CS, flags
    testb $FLAG_ZERO, 2 * WORD_SIZE + INT_FRAME_FLAGS(%bp)
    popw %bp
    retw
