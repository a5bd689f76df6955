# DispatchPopup: runs the requested pop-up on its own stack and returns to
# the interrupted code, entered by a jump with that code's interrupt-return
# frame on its stack.
#
# The interrupted stack gets, below the frame, FS, then the interrupted
# code's registers as a RegisterFrame (dos/register_record.inc: DS, ES,
# PUSHAD, Flags), which the pop-up receives, and the pop-up's entry.  The
# pop-up's stack gets the interrupted SS:ESP, the pop-up's index, the
# resume context it displaces, room for what a full switch saves, and the
# pop-up's argument: the RegisterFrame's far address.  Its changes to the
# registers, high halves included, reach the interrupted code; its Flags
# do not.
#
# The resume context (stack and resume point of the pop-up running now)
# lets ResumePopupContext leave a pop-up from anywhere inside it.
    .code16

#include "dos/register_record.inc"
#include "dos/x86_sizes.inc"
#include "resident/manager_layout.h"
#include "resident/resident_offsets.inc"

    # The pop-up's index selects its entry and its stack by one shift.
    .if 1 << FAR_POINTER_SHIFT != POPUP_ENTRY_SIZE || 1 << FAR_POINTER_SHIFT != POPUP_STACK_SIZE
    .error "the pop-up tables do not hold far pointers"
    .endif

    .section .bss.PopupResume, "aw", @nobits
    .balign 2
ResumeSp:    .skip WORD_SIZE            # SP, then SS: one far pointer for LSS
ResumeSs:    .skip WORD_SIZE
ResumePoint: .skip WORD_SIZE

    .section .text.PopupDispatch, "ax"

    .globl DispatchPopup
DispatchPopup:
    andw $0, %cs:PopupCountdown         # the request runs now
    sti
    pushw %fs
    RECORD_STORE
    pushfw
    movzbw %cs:RequestedPopup, %bx
    decw %bx                            # its index
    movw %bx, %si
    shlw $FAR_POINTER_SHIFT, %si
    pushl %cs:PopupEntries(%si)
    movw %ss, %dx
    movl %esp, %ecx
    cli
    lssw %cs:PopupStacks(%si), %sp
    movzwl %sp, %esp
    sti
    pushw %dx
    pushl %ecx
    pushw %bx
    pushw %cs:ResumePoint
    pushl %cs:ResumeSp
    movw %cs:DataSegment, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    subw $POPUP_SAVED_CONTEXT_SIZE, %sp
    addw $POPUP_ENTRY_SIZE, %cx         # the RegisterFrame, above the entry
    pushw %dx
    pushw %cx
    cmpb $1, %cs:EffectiveKind
    je 1f
    movb $1, %cs:PopupArmed             # a further hot key may start another pop-up inside this one
    movw $.Lpopup_done, %ax
    jmp .Lcall_popup

1:  orb $1 << (BUSY_CONTEXT_SWITCH - 8), %cs:BusyWord + 1
    leal FAR_POINTER_SIZE(%esp), %eax   # the saved context, above the argument
    calll EnterPopupContext
    movw $.Lcontext_resume, %ax
    xorw %bp, %bp
    andb $~(1 << (BUSY_CONTEXT_SWITCH - 8)), %cs:BusyWord + 1

# SI (kept by C++) indexes the entry.  Nested pop-ups have put the resume
# context back by the time this one returns.
.Lcall_popup:
    movw %ss, %cs:ResumeSs
    movw %sp, %cs:ResumeSp
    movw %ax, %cs:ResumePoint
    lcall *%cs:PopupEntries(%si)
    jmpw *%cs:ResumePoint

.Lcontext_resume:
    orb $1 << (BUSY_CONTEXT_SWITCH - 8), %cs:BusyWord + 1
    movw %cs:DataSegment, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    movzwl %sp, %eax
    calll LeavePopupContext
    andb $~(1 << (BUSY_CONTEXT_SWITCH - 8)), %cs:BusyWord + 1

.Lpopup_done:
    addw $POPUP_SAVED_CONTEXT_SIZE, %sp
    popl %cs:ResumeSp
    popw %cs:ResumePoint
    popw %bx
    movb $0, %cs:PopupRequested(%bx)    # the pop-up has ended
    popl %ecx
    popw %dx
    cli
    movw %dx, %ss
    movl %ecx, %esp
    sti
    popl %ecx                           # the entry
    pushw %cs                           # the frame's flags, by IRET rather than POPF
    callw PopupIret
    popal
    popw %es
    popw %ds
    popw %fs
    iret

# Back to the resume point of the pop-up running now, with its argument
# dropped as its own return would.  Called from C++, so the high word of
# ESP is already clear.
    .globl ResumePopupContext
ResumePopupContext:
    cli
    lssw %cs:ResumeSp, %sp
    sti
    popl %eax
    jmpw *%cs:ResumePoint
