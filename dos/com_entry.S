# A .COM program starts at offset 100h.  The first bytes of the image are
# resident, so all they do is jump to the start-up code in the transient part.
    .code16
    .section .entry, "ax"
    .globl ComEntry
ComEntry:
    jmp ComStart
