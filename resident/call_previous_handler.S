# CallPreviousHandlerFar(frame: EAX, target: EDX as segment:offset)
#
# When the stack pointer lies on one of the request entry's private stacks,
# the target is run on the stack of the program that made the request,
# whose SS:ESP that level keeps in its top six bytes; otherwise it runs on
# the current stack.  The call-target cell is written and consumed in one
# stretch with interrupts disabled, so nested use cannot disturb it.  The
# target is entered as by INT: interrupts off, and on its stack the flags
# the caller had at the call, with the frame's arithmetic flags.
    .code16
    .weak RequestStacksStart, RequestStacksEnd
#include "dos/asm_offsets.inc"

    .section .text.CallPreviousHandlerFar, "ax"
    .globl CallPreviousHandlerFar
CallPreviousHandlerFar:
    pushfw                              # the caller's flags and DS
    pushw %ds
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %es                           # the caller's flags now lie at 20(%esp)
    movw %ax, %bx                       # the frame, DS-relative
    cli
    movl %edx, %cs:CallTarget
    movl %esp, %edi
    movw %sp, %ax
    cmpw $RequestStacksStart, %ax
    jb .Lsame_stack
    cmpw $RequestStacksEnd, %ax
    jae .Lsame_stack
    subw $RequestStacksStart, %ax       # the top of this level
    orw $(REQUEST_STACK_SIZE - 1), %ax
    addw $(RequestStacksStart + 1), %ax
    movw %ax, %si
    movw -2(%si), %cx
    movl -6(%si), %edx
    movw %cx, %ss
    movl %edx, %esp
.Lsame_stack:
    pushl %edi                          # the stack to return to
    pushw %bx                           # and the frame
    # The flags an INT here would push: interrupt, direction, trap and
    # overflow as they stood at the call (saved first thing above), the
    # arithmetic flags from the frame.  A driver that waits with the
    # flags its INT pushed must find interrupts on, or no interrupt could
    # ever end its wait.  The target itself starts as after INT, with
    # interrupts off: SAHF loads exactly the arithmetic flags.
    movw 20(%di), %ax
    movb FRAME_FLAGS(%bx), %al
    pushw %ax
    movb %al, %ah
    sahf
    movw FRAME_CX(%bx), %cx
    movw FRAME_DX(%bx), %dx
    movw FRAME_AX(%bx), %ax
    movw FRAME_BP(%bx), %bp
    movw FRAME_SI(%bx), %si
    movw FRAME_ES(%bx), %es
    movw FRAME_DI(%bx), %di
    pushw FRAME_DS(%bx)
    movw FRAME_BX(%bx), %bx
    popw %ds                            # DS last: the frame was reached through it
    lcallw *%cs:CallTarget              # below the flags pushed above: as INT leaves it
    pushfw
    pushw %ds
    pushw %bx
    pushw %si
    movw %cs, %si
    movw %si, %ds
    movw %sp, %si
    movw %ss:8(%si), %si                # the frame (below FLAGS, DS, BX, SI)
    movw %ax, FRAME_AX(%si)
    movw %cx, FRAME_CX(%si)
    movw %dx, FRAME_DX(%si)
    movw %di, FRAME_DI(%si)
    movw %bp, FRAME_BP(%si)
    movw %es, FRAME_ES(%si)
    popw FRAME_SI(%si)
    popw FRAME_BX(%si)
    popw FRAME_DS(%si)
    popw %ax                            # the target's flags: low byte only
    movb %al, FRAME_FLAGS(%si)
    popw %ax                            # the frame address
    popl %edx                           # back to the stack we came on
    movw %cs, %ax
    movw %ax, %ss
    movl %edx, %esp
    popw %es
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    popw %ds
    popfw                               # the caller's interrupt state
    retl

    .section .data.CallTarget, "aw"
    .balign 4
CallTarget:
    .long 0
