# .COM start-up: one segment for code, data and stack (CS = DS = ES = SS),
# a private start-up stack with the high word of ESP clear, zeroed data,
# then the C++ run time.
    .code16
    .section .text.ComStart, "ax"
    .globl ComStart
ComStart:
    cli
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $__stack_top, %esp
    sti
    cld
    xorb %al, %al
    movw $__resident_bss_start, %di
    movw $__resident_bss_end, %cx
    subw %di, %cx
    rep stosb
    movw $__transient_bss_start, %di
    movw $__transient_bss_end, %cx
    subw %di, %cx
    rep stosb
    calll RuntimeMain
    # RuntimeMain ends the program itself; never return into the PSP.
1:  hlt
    jmp 1b
