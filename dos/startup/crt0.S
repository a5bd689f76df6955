# .COM start-up: one segment for code, data and stack (CS = DS = ES = SS),
# a private start-up stack with the high word of ESP clear, zeroed data,
# then the C++ run time.
#
# DOS gives a .COM the largest free block, which may hold the file and
# little more.  Before anything is written outside the loaded file (the
# stack switch, the zero fill), the block must reach __memory_need: the
# image, its zero-filled data and the start-up stack.  When it does not,
# the program says so and ends.  The stack DOS gave may lie beyond the
# block (DOSBox sets SP to FFFEh whatever the block's size), so that path
# moves it to the command tail at the top of the PSP, which is inside the
# block and no longer needed, and pushes nothing but what its INTs push.
#
# The command tail is copied to CommandTail before anything can change it
# (the command line is read from there).  A program whose resident part
# is linked to run inside the PSP (com_layout.ld, RESIDENT_ORIGIN) has it
# moved down over the FCBs, the command tail and the default DTA here,
# before any C++ runs; its DTA is then the copy of the command tail, where
# DOS had put it at 80h.
#
# DOS_PROGRAM_NAME is the program's name in upper case, from the build.
    .code16
    # The length byte, the tail and its CR, as DOS left them at PSP 80h.
    .set CommandTailSize, 128

    .section .text.ComStart, "ax"
    .globl ComStart
ComStart:
    movw %cs:2, %ax                    # PSP 02h: the first paragraph beyond the block
    movw %cs, %dx
    subw %dx, %ax
    cmpw $__memory_need, %ax
    jb NotEnoughMemory
    cli
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $__stack_top, %esp
    sti
    cld
    xorb %al, %al
    movw $__transient_bss_start, %di
    movw $__transient_bss_end, %cx
    subw %di, %cx
    rep stosb
    movw $0x80, %si
    movw $CommandTail, %di
    movw $CommandTailSize, %cx
    rep movsb
    # The image moves down (SI above DI), so a forward copy is safe.
    movw $__resident_load, %si
    movw $__resident_start, %di
    cmpw %si, %di
    je 1f
    movw $__resident_size, %cx
    rep movsb
    movb $0x1A, %ah                    # set DTA: DS:DX
    movw $CommandTail, %dx
    int $0x21
1:  movw $__segment_cells_start, %si  # far pointers whose segment is this program's
3:  cmpw $__segment_cells_end, %si
    jae 4f
    lodsw
    xchgw %ax, %bx
    movw %cs, (%bx)
    jmp 3b
4:  xorb %al, %al
    movw $__resident_bss_start, %di
    movw $__resident_bss_end, %cx
    subw %di, %cx
    rep stosb
    calll RuntimeMain
    # RuntimeMain ends the program itself; never return into the PSP.
2:  hlt
    jmp 2b

NotEnoughMemory:
    movw %cs, %ax
    cli
    movw %ax, %ss
    movw $0x100, %sp
    sti
    movw %ax, %ds
    movw $0x4000, %ax                  # write to standard error, unchecked
    movw $2, %bx
    movw $NotEnoughMemoryTextEnd - NotEnoughMemoryText, %cx
    movw $NotEnoughMemoryText, %dx
    int $0x21
    movw $0x4C08, %ax                  # end, exit code 8
    int $0x21
3:  hlt
    jmp 3b

NotEnoughMemoryText:
    .ascii DOS_PROGRAM_NAME, ": Not enough memory\r\n"
NotEnoughMemoryTextEnd:

    .section .bss.CommandTail, "aw", @nobits
    .globl CommandTail
CommandTail:
    .skip CommandTailSize
