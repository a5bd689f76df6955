# CallPreviousHandlerFar(frame: EAX, target: EDX as segment:offset)
#
# When the stack pointer lies on one of the request entry's private stacks,
# the target is run on the stack of the program that made the request,
# whose SS:ESP that level keeps in its top six bytes; otherwise it runs on
# the current stack.  The call-target cell is written and consumed in one
# stretch with interrupts disabled, so nested use cannot disturb it.  The
# target is entered as by INT: interrupts off, and on its stack the flags
# the caller had at the call, with the frame's arithmetic flags.  The
# flags the target returns are not written back: the frame's Flags stay
# the caller's, which is what a reply gives back, and no request logic
# looks at a lower driver's flags.
    .code16
#include "dos/asm_offsets.inc"

    # Where PUSHAD leaves EAX, from the lowest of its eight registers.
    .set PUSHAD_EAX, 28

    .section .text.CallPreviousHandlerFar, "ax"
    .globl CallPreviousHandlerFar
CallPreviousHandlerFar:
    pushfw                              # the caller's flags
    popw %cx
    cli
    movl %edx, %cs:CallTarget
    movw %sp, %dx                       # the stack to come back to; SS is DS, the ESP high word zero
    # Counted from the boundary between the levels: the outer request's
    # level, the one in use nearly always, lies in 0 to the size, the
    # nested one's in minus the size to 0.
    subw $(RequestStacksStart + REQUEST_STACK_SIZE), %sp
    cmpw $REQUEST_STACK_SIZE, %sp
    jae .Lnot_outer_level
    lssl RequestStacksEnd - 6, %esp
.Lcall:
    # What survives the call lives on the target's stack, so a private
    # stack holds only the return address of this call.  DS and ES are
    # the compiled code's segment and come back from CS.
    pushw %dx
    pushw %cx
    pushal                              # EAX is the frame, DS-relative
    movw %ax, %bx
    # The flags an INT here would push: interrupt, direction, trap and
    # overflow as they stood at the call, the arithmetic flags from the
    # frame.  A driver that waits with the flags its INT pushed must find
    # interrupts on, or no interrupt could ever end its wait.  The target
    # itself starts as after INT, with interrupts off: SAHF loads exactly
    # the arithmetic flags.
    movb FRAME_FLAGS(%bx), %cl
    pushw %cx
    movb %cl, %ah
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
    pushw %ds
    pushw %bx
    movw %cs, %bx
    movw %bx, %ds
    movw %sp, %bx
    movw %ss:(4 + PUSHAD_EAX)(%bx), %bx # the frame, from the EAX that PUSHAD saved
    movw %ax, FRAME_AX(%bx)
    movw %cx, FRAME_CX(%bx)
    movw %dx, FRAME_DX(%bx)
    movw %si, FRAME_SI(%bx)
    movw %di, FRAME_DI(%bx)
    movw %bp, FRAME_BP(%bx)
    movw %es, FRAME_ES(%bx)
    popw FRAME_BX(%bx)
    popw FRAME_DS(%bx)
    popal
    popw %cx                            # the caller's flags
    popw %dx
    movw %cs, %ax                       # back to the stack we came on
    movw %ax, %es
    movw %ax, %ss
    movzwl %dx, %esp
    pushw %cx
    popfw                               # the caller's interrupt state
    retl
.Lnot_outer_level:
    cmpw $-REQUEST_STACK_SIZE, %sp
    jb .Lsame_stack
    lssl RequestStacksStart + REQUEST_STACK_SIZE - 6, %esp
    jmp .Lcall
.Lsame_stack:
    movw %dx, %sp
    jmp .Lcall

    .section .data.CallTarget, "aw"
    .balign 4
CallTarget:
    .long 0
