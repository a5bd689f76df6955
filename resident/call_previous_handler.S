# CallPreviousHandlerFar(frame: EAX, target: EDX as segment:offset)
#
# When the stack pointer lies on one of the request entry's private stacks,
# the target is run on the stack of the program that made the request,
# whose SS:ESP that level keeps at its top; otherwise it runs on the
# current stack.  The frame goes into the registers with one POPAD and
# comes back with one PUSHAD (dos/register_record.inc), so the target gets
# and returns all 32 bits of each register.  The cells are written and
# consumed in stretches with interrupts disabled, so nested use cannot
# disturb them; what must outlive the call lives on the target's stack.
# The target is entered as by INT: interrupts off, and on its stack the
# flags the caller had at the call, with the frame's arithmetic flags.  The
# flags the target returns are not written back: the frame's Flags stay
# the caller's, which is what a reply gives back, and no request logic
# looks at a lower driver's flags.
    .code16
#include "dos/register_record.inc"
#include "dos/stack_address.inc"

    # Where each level keeps the stack of its lower calls.  The stacks and
    # their level size are the driver's (dos/request_entry.inc), hence
    # symbols here.
    .set OUTER_CALLER_STACK, RequestStacksEnd - LEVEL_TOP_SIZE + LEVEL_CALLER_STACK
    .set INNER_CALLER_STACK, RequestStacksBoundary - LEVEL_TOP_SIZE + LEVEL_CALLER_STACK

    .section .text.CallPreviousHandlerFar, "ax"
    .globl CallPreviousHandlerFar
CallPreviousHandlerFar:
    pushfw                              # the caller's flags, until the return
    cli
    movl %edx, %cs:CallTarget
    movw %sp, %dx                       # the stack to come back to; SS is DS, the ESP high word zero
    # Counted from the boundary between the levels: the outer request's
    # level, the one in use nearly always, lies in 0 to the size, the
    # nested one's in minus the size to 0.
    STACK_ADDRESS subw $RequestStacksBoundary, %sp
    cmpw $RequestStackSize, %sp
    jae .Lnot_outer_level
    STACK_ADDRESS lssl OUTER_CALLER_STACK, %esp
.Lcall:
    # The target returns its own values in every register, so the
    # compiled code's registers wait on the target's stack, with the way
    # back; a private stack holds only the return address and the
    # caller's flags.
    pushw %dx
    pushal                              # EAX is the frame, DS-relative
    movw %dx, %bx
    movw (%bx), %cx                     # the caller's flags
    leaw FRAME_SIZE(%eax), %dx
    pushw %dx                           # where the frame ends, for the store
    # The flags an INT here would push: interrupt, direction, trap and
    # overflow as they stood at the call, the arithmetic flags from the
    # frame.  A driver that waits with the flags its INT pushed must find
    # interrupts on, or no interrupt could ever end its wait.  The target
    # itself starts as after INT, with interrupts off: SAHF loads exactly
    # the arithmetic flags, and nothing up to the call changes a flag.
    movb FRAME_FLAGS(%eax), %cl
    pushw %cx
    leaw FRAME_PUSHAD(%eax), %dx        # the frame's registers, before SAHF takes AH
    movb %cl, %ah
    sahf
    movl %esp, %cs:TargetStack
    movw %ss, %cs:TargetStack + WIDE_POINTER_SEGMENT
    movw %cs, %ax
    movw %ax, %ss
    movw %dx, %sp
    RECORD_LOAD %cs:TargetStack
    lcallw *%cs:CallTarget              # below the flags pushed above: as INT leaves it
    cli                                 # until the frame holds the answer and the stack is ours again
    popw %cs:FrameEnd
    movl %esp, %cs:TargetStack
    movw %ss, %cs:TargetStack + WIDE_POINTER_SEGMENT
    lssl %cs:FrameEnd, %esp
    RECORD_STORE
    lssl %cs:TargetStack, %esp
    popal
    popw %dx
    movw %cs, %ax                       # back to the stack we came on
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movzwl %dx, %esp
    popfw                               # the caller's interrupt state
    retl
.Lnot_outer_level:
    cmpw $RequestStackSizeBelowZero, %sp
    jb .Lsame_stack
    STACK_ADDRESS lssl INNER_CALLER_STACK, %esp
    jmp .Lcall
.Lsame_stack:
    movw %dx, %sp
    jmp .Lcall

    .section .data.CallTarget, "aw"
    .balign 4
CallTarget:
    .long 0
    # Far pointers for LSS: the target's stack around the call, and the
    # frame's end, whose segment is the program's (set at start-up) and
    # whose offset's high word stays zero.
TargetStack:
    .long 0
    .word 0
FrameEnd:
    .long 0
FrameEndSegment:
    .word 0
    .section .transient.segment_cells, "a"
    .word FrameEndSegment
