# SoftwareInterrupt(number, regs): INT number with every register of the
# record loaded, then every register and the flags stored back.  Used by
# foreground code only, so the one patched INT instruction and the cells
# suffice.  regparm(3): number in AL, the record's address in EDX.
    .code16
#include "dos/register_record.inc"

    .section .text.SoftwareInterrupt, "ax"
    .globl SoftwareInterrupt
SoftwareInterrupt:
    pushal                       # the compiled code's registers
    # The number is patched only when it changes (CS = DS in a .COM
    # program): a write into code makes an emulator translate that code
    # again, and a processor refetch it, so a program that makes the same
    # INT over and over must not pay for it at every call.
    cmpb %al, .Lnumber
    je .Lpatched
    movb %al, .Lnumber
.Lpatched:
    movw %dx, %bx
    leaw FRAME_SIZE(%bx), %ax
    movw %ax, .Lrecord_end
    movw %ds, .Lrecord_end + WIDE_POINTER_SEGMENT
    movw FRAME_FLAGS(%bx), %cx   # flags: never the trap flag, interrupts on
    andw $~FLAG_TRAP, %cx
    orw $FLAG_INTERRUPT, %cx
    movw %cx, .Lflags
    cli
    movl %esp, .Lstack
    movw %ss, .Lstack + WIDE_POINTER_SEGMENT
    leaw FRAME_PUSHAD(%bx), %sp
    jmp .Lflush                  # the patched byte must not be prefetched
.Lflush:
    RECORD_LOAD %cs:.Lstack
    pushw %cs:.Lflags
    popfw
    .byte 0xCD                   # INT imm8
.Lnumber:
    .byte 0x00
    pushfw
    cli
    popw %cs:.Lflags
    lssl %cs:.Lrecord_end, %esp
    RECORD_STORE
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    lssl .Lstack, %esp
    movw .Lrecord_end, %bx
    movw .Lflags, %ax
    movw %ax, FRAME_FLAGS - FRAME_SIZE(%bx)
    sti
    popal
    retl

    .section .bss.SoftwareInterrupt, "aw", @nobits
    .balign 4
.Lstack:                         # far pointers for LSS
    .skip WIDE_POINTER_SIZE
.Lrecord_end:
    .skip WIDE_POINTER_SIZE
.Lflags:
    .skip 2
