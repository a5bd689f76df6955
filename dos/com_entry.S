# A .COM program starts at offset 100h.  All the first bytes of the image
# do is jump to the start-up code in the transient part.  The jump goes to
# an absolute address, so that it does not depend on where the entry is
# linked (dos/com_layout.ld links it at 0 when the resident part runs over
# it), and through a register, not a push: the stack DOS gave may lie
# beyond the memory block, which the start-up code checks first.  AX holds
# nothing the start-up code reads.
    .code16
    .section .entry, "ax"
    .globl ComEntry
ComEntry:
    movw $ComStart, %ax
    jmp *%ax
