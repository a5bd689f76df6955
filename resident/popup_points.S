# Where the pop-up requests join the interrupt handlers (the dispatcher is
# resident/popup_dispatch.S).  Only a registered pop-up leads to most of
# these: with the tables empty no request is made, so PopupCountdown stays
# 0 and TimerHandler, IdleHandler and KeyboardHandler never come here.
# Programs built without pop-ups (POPUPS OFF) leave this file out, and the
# points that resident/handlers.S then defines pass on in its place.
#
# The decisions are C++ (resident/popup_requests.cpp).  DECIDE runs one on
# a stack of its own with DS = ES = SS = the program's segment and the
# direction flag clear, keeping every register (32-bit halves and FS
# included: the interrupted code may be C++ too), and leaves ZF clear when
# it returned true.  Interrupts stay disabled throughout, which is what
# makes one small stack enough.
    .code16

#include "dos/x86_sizes.inc"
#include "resident/manager_layout.h"
#include "resident/resident_offsets.inc"

    .set PREVIOUS_INT08_CELL, PreviousHandlers + PREVIOUS_INT08
    .set PREVIOUS_INT16_CELL, PreviousHandlers + PREVIOUS_INT16
    .set PREVIOUS_INT28_CELL, PreviousHandlers + PREVIOUS_INT28
    .set DECISION_STACK_SIZE, 48
    # RunDecision's saved registers (PUSHAD, DS, ES, FS), then its return
    # address, then the function DECIDE pushed.
    .set DECISION_FUNCTION, PUSHAD_SIZE + 3 * WORD_SIZE + WORD_SIZE
    # In the BIOS data area: the shift state, and the communication area
    # where the E0E0h presence call leaves a far pointer.
    .set BIOS_DATA_SEGMENT, 0x40
    .set BIOS_SHIFT_STATE, 0x17
    .set PRESENCE_POINTER, 0xF0
    # INT 24h's answers: fail the call (DOS 3 and later) or ignore the error.
    .set CRITICAL_ERROR_FAIL, 3

    .section .bss.PopupDecisionStack, "aw", @nobits
    .balign 4
DecisionStack:  .skip DECISION_STACK_SIZE
DecisionStackTop:
DecisionCaller: .skip WIDE_POINTER_SIZE  # ESP, then SS, of the interrupted code

    .section .text.PopupPoints, "ax"

.macro DECIDE function
    pushw $\function
    callw RunDecision
.endm

RunDecision:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    movw %sp, %bp
    movzwl DECISION_FUNCTION(%bp), %esi
    movl %esp, %cs:DecisionCaller
    movw %ss, %cs:DecisionCaller + WIDE_POINTER_SEGMENT
    movw %cs, %bx                       # a .COM program's one segment
    movw %bx, %ds
    movw %bx, %es
    movw %bx, %ss
    movl $DecisionStackTop, %esp
    cld
    calll *%esi
    lssl %cs:DecisionCaller, %esp
    testb %al, %al
    popw %fs
    popw %es
    popw %ds
    popal
    retw $WORD_SIZE

# The hot-key test of KeyboardHandler.  Reading port 60h leaves the scan
# code for the previous handler.  KeyboardScanCheck is also where a test
# program, which cannot press a key, comes in: AX and BX pushed, the scan
# code in AL, interrupts enabled.
    .globl KeyboardHotKeyCheck, KeyboardScanCheck
KeyboardHotKeyCheck:
    pushw %ax
    pushw %bx
    inb $0x60, %al
KeyboardScanCheck:
    cmpb $HOT_KEY_LAST_SCAN, %al
    ja .Lnot_hot_key
    movzbw %al, %bx
    cmpb $0, %cs:HotKeyTable(%bx)
    je .Lnot_hot_key
    movb %cs:HotKeyShiftTable(%bx), %ah
    pushw %ds
    movw $BIOS_DATA_SEGMENT, %bx
    movw %bx, %ds
    movb BIOS_SHIFT_STATE, %bl      # right Shift, left Shift, Ctrl, Alt
    popw %ds
    andb $0x0F, %bl
    cmpb %ah, %bl
    je HotKeyPressed
.Lnot_hot_key:
    popw %bx
    popw %ax
    jmp KeyboardWrapped

# KeyboardHandler on a hot key: the interrupted AX and BX pushed, BX on
# top, the scan code in AL, interrupts enabled.  The key never reaches the
# BIOS, whether or not a request was made.
    .globl HotKeyPressed
HotKeyPressed:
    cli
    DECIDE AcceptHotKey
    sti
    inb $0x61, %al                      # acknowledge the keyboard
    movb %al, %ah
    orb $0x80, %al
    outb %al, $0x61
    jmp 1f
1:  movb %ah, %al
    outb %al, $0x61
    movb $0x20, %al                     # end of interrupt
    outb %al, $0x20
    popw %bx
    popw %ax
    iret

# TimerHandler with a request waiting, interrupts disabled.  The previous
# handler runs wrapped with bit 1, so that a tick arriving inside it only
# counts down; the activation attempt follows it.
    .globl TimerRequestWaiting
TimerRequestWaiting:
    btsw $BUSY_INT08, %cs:BusyWord
    jnc 1f
    DECIDE CountDownRequest
    sti
    jmp TimerPassOn
1:  sti
    popl %cs:Return08
    cli
    lcall *%cs:PREVIOUS_INT08_CELL
    sti
    pushfw
    pushl %cs:Return08
    cli
    DECIDE TimerTickDone
    jnz DispatchPopup
    iret

# Entered by a jump with an interrupt-return frame, interrupts disabled;
# after every keyboard check too, so nothing armed returns at once.
    .globl TryActivatePopup
TryActivatePopup:
    cmpb $0, %cs:PopupArmed
    je PopupIret
    DECIDE ActivationAllowed
    jnz DispatchPopup
# Also the handler of Ctrl-Break and Ctrl-C during a full switch, and the
# dispatcher's way of restoring flags without POPF.
    .globl PopupIret
PopupIret:
    iret

# IdleHandler with a request waiting and bit 10 clear, interrupts
# disabled.  DOS waiting for input (InDOS 1) may be interrupted.
    .globl IdleRequestWaiting
IdleRequestWaiting:
    DECIDE IdleMayDispatch
    jz IdlePassOn
    orb $1 << (BUSY_INT28 - 8), %cs:BusyWord + 1
    popl %cs:Return28
    lcall *%cs:PREVIOUS_INT28_CELL
    pushfw
    cli
    pushl %cs:Return28
    DECIDE IdleTickDone
    jnz DispatchPopup
    iret

# INT 24h while a full switch is in force: DOS 3 and later fail the call,
# DOS 2 can only ignore the error.
    .globl PopupCriticalError
PopupCriticalError:
    movb $1, %cs:CriticalErrorSeen
    xchgw %ax, %di
    movb %al, %cs:CriticalErrorCode
    xchgw %ax, %di
    movb %cs:Dos3Mode, %al
    negb %al
    andb $CRITICAL_ERROR_FAIL, %al
    iret

# INT 16h AX = F0F0h gets 0F0Fh and the node's address in ES:DI, AX = E0E0h
# gets 1F1Fh and the address in the BIOS communication area at 0040:00F0;
# both leave this node last in the list.  Only a linked node answers.
    .globl KeyboardPresenceCall
KeyboardPresenceCall:
    cmpb $0, %cs:ResidentNodeLinked
    je 2f
    andl $0, %cs:ResidentNode + NODE_NEXT
    notw %ax
    cmpb $0x0F, %al
    jne 1f
    movw $ResidentNode, %di
    pushw %cs
    popw %es
    iret
1:  pushw %ds
    pushw $BIOS_DATA_SEGMENT
    popw %ds
    movw $ResidentNode, PRESENCE_POINTER
    movw %cs, PRESENCE_POINTER + WORD_SIZE
    popw %ds
    iret
2:  ljmp *%cs:PREVIOUS_INT16_CELL
