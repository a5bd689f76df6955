# BenchLoop(record: EAX, calls: EDX, doInterrupt: ECX): issues INT 14h
# `calls` times with every register of the record loaded afresh each time
# (or, with doInterrupt 0, the same loop without the INT, to measure the
# loop itself).  Everything a call returns is dropped.
    .code16
#include "dos/register_record.inc"

    .section .text.BenchLoop, "ax"
    .globl BenchLoop
BenchLoop:
    pushal
    addw $FRAME_PUSHAD, %ax
    movw %ax, %cs:.Lregisters
    movw %dx, %cs:.Lleft
    movl %esp, %cs:.Lstack
    movw %ss, %cs:.Lstack + WIDE_POINTER_SEGMENT
    testl %ecx, %ecx
    jz .Lempty
.Lcall:
    cli
    movw %cs:.Lregisters, %sp
    RECORD_LOAD %cs:.Lstack
    int $0x14
    decw %cs:.Lleft
    jnz .Lcall
    jmp .Ldone
.Lempty:
    cli
    movw %cs:.Lregisters, %sp
    RECORD_LOAD %cs:.Lstack
    nop                                 # stands for the INT
    decw %cs:.Lleft
    jnz .Lempty
.Ldone:
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    popal
    retl

    .section .data.BenchLoop, "aw"
    .balign 4
.Lstack:                                # a far pointer for LSS
    .long 0
    .word 0
.Lregisters:
    .word 0
.Lleft:
    .word 0
