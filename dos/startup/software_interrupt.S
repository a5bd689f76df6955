# SoftwareInterrupt(number, regs): INT number with every RegisterPack field
# loaded, then every field stored back.  Used by foreground code only, so
# the one patched INT instruction and the one saved pack address suffice.
# regparm(3): number in AL, the pack's address in EDX.
    .code16
#include "dos/asm_offsets.inc"

    .section .text.SoftwareInterrupt, "ax"
    .globl SoftwareInterrupt
SoftwareInterrupt:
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
    movw PACK_FLAGS(%si), %ax    # flags: never the trap flag, interrupts on
    andw $0xFEFF, %ax
    orw $0x0200, %ax
    pushw %ax
    popfw
    movw PACK_AX(%si), %ax
    movw PACK_BX(%si), %bx
    movw PACK_CX(%si), %cx
    movw PACK_DX(%si), %dx
    movw PACK_BP(%si), %bp
    movw PACK_DI(%si), %di
    movw PACK_ES(%si), %es
    pushw PACK_DS(%si)
    movw PACK_SI(%si), %si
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
    movw %ax, PACK_AX(%si)
    movw %bx, PACK_BX(%si)
    movw %cx, PACK_CX(%si)
    movw %dx, PACK_DX(%si)
    movw %bp, PACK_BP(%si)
    movw %di, PACK_DI(%si)
    movw %es, PACK_ES(%si)
    popw PACK_SI(%si)
    popw PACK_DS(%si)
    popw PACK_FLAGS(%si)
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
