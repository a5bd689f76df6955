    .code16
    .section .entry, "ax"
    .globl ComEntry
ComEntry:
    jmp ComEntry
