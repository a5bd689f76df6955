# A .COM program starts at offset 100h.  All the first bytes of the image
# do is jump to the start-up code in the transient part.  The jump goes to
# an absolute address, so that it does not depend on where the entry is
# linked (dos/com_layout.ld links it at 0 when the resident part runs over
# it); the start-up code sets its own stack before it pushes anything.
    .code16
    .section .entry, "ax"
    .globl ComEntry
ComEntry:
    pushw $ComStart
    ret
