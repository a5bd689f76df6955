# SoftwareInterrupt(number, regs): INT number with every RegisterPack field
# loaded, then every field stored back.  Used by foreground code only, so
# the one patched INT instruction and the one saved pack address suffice.
# regparm(3): number in AL, the pack's address in EDX.
    .code16
    .section .text.SoftwareInterrupt, "ax"
    .globl _Z17SoftwareInterrupthR12RegisterPack
_Z17SoftwareInterrupthR12RegisterPack:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movb %al, .Lnumber           # CS = DS in a .COM program
    movw %dx, .Lpack
    jmp .Lflush                  # the patched byte must not be prefetched
.Lflush:
    movw %dx, %si
    movw 18(%si), %ax            # flags: never the trap flag, interrupts on
    andw $0xFEFF, %ax
    orw $0x0200, %ax
    pushw %ax
    popfw
    movw 0(%si), %ax
    movw 2(%si), %bx
    movw 4(%si), %cx
    movw 6(%si), %dx
    movw 8(%si), %bp
    movw 12(%si), %di
    movw 16(%si), %es
    pushw 14(%si)
    movw 10(%si), %si
    popw %ds
    .byte 0xCD                   # INT imm8
.Lnumber:
    .byte 0x00
    pushfw
    pushw %ds
    pushw %si
    movzwl %sp, %esp             # a handler may have left the high word set
    movw %ss, %si
    movw %si, %ds
    movw .Lpack, %si
    movw %ax, 0(%si)
    movw %bx, 2(%si)
    movw %cx, 4(%si)
    movw %dx, 6(%si)
    movw %bp, 8(%si)
    movw %di, 12(%si)
    movw %es, 16(%si)
    popw 10(%si)
    popw 14(%si)
    popw 18(%si)
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .bss.SoftwareInterrupt, "aw", @nobits
.Lpack:
    .skip 2
