# BenchLoop(pack: EAX, calls: EDX, doInterrupt: ECX): issues INT 14h `calls`
# times with the pack's registers loaded afresh each time (or, with
# doInterrupt 0, the same loop without the INT, to measure the loop
# itself).  Everything a call returns is dropped.
    .code16
    .section .text.BenchLoop, "ax"
    .globl BenchLoop
BenchLoop:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movw %ax, %si
    movw %dx, %cs:.Lleft
    testl %ecx, %ecx
    jz .Lempty
.Lcall:
    movw 0(%si), %ax
    movw 2(%si), %bx
    movw 4(%si), %cx
    movw 6(%si), %dx
    movw 12(%si), %di
    movw 16(%si), %es
    pushw %si
    int $0x14
    popw %si
    pushw %cs
    popw %ds
    decw %cs:.Lleft
    jnz .Lcall
    jmp .Ldone
.Lempty:
    movw 0(%si), %ax
    movw 2(%si), %bx
    movw 4(%si), %cx
    movw 6(%si), %dx
    movw 12(%si), %di
    movw 16(%si), %es
    pushw %si
    nop                                 # stands for the INT
    popw %si
    pushw %cs
    popw %ds
    decw %cs:.Lleft
    jnz .Lempty
.Ldone:
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .data.BenchLoop, "aw"
.Lleft:
    .word 0
