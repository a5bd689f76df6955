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
# Everything else is built for the 80386 (32-bit registers and operands
# in real mode), so the processor is checked next, on the start-up stack
# that the memory check made safe, with 16-bit code that an 8086 and an
# 80286 run as intended: the part from StartupFor8086 to ProcessorChecked,
# the entry jump and both refusals (tests/build/startup_8086_test.cmake
# decodes it in every program).  Nothing before ProcessorChecked may use
# an operand- or address-size prefix or an instruction newer than the
# 8086, and its conditional jumps must stay short.
#
# The command tail is copied to CommandTail before anything can change it
# (the command line is read from there).  A program whose resident part
# is linked to run inside the PSP (com_layout.ld, RESIDENT_ORIGIN) has it
# moved down over the FCBs, the command tail and the default DTA here,
# before any C++ runs; its DTA is then the copy of the command tail, where
# DOS had put it at 80h.
#
# DOS_PROGRAM_NAME is the program's name in upper case, from the build.
# DOS_REFUSE_PROCESSOR, for a test build only, takes the refusal path on
# any processor.
    .code16
    # The length byte, the tail and its CR, as DOS left them at PSP 80h.
    .set CommandTailSize, 128

    .section .text.ComStart, "ax"
    .globl StartupFor8086
StartupFor8086:

NotEnoughMemory:
    movw %cs, %ax
    cli
    movw %ax, %ss
    movw $0x100, %sp
    sti
    movw %ax, %ds
    movw $NotEnoughMemoryText, %dx
    movw $NotEnoughMemoryTextEnd - NotEnoughMemoryText, %cx
    movw $0x4C08, %si                  # end, exit code 8
    jmp Refuse

OldProcessor:
    movw $OldProcessorText, %dx
    movw $OldProcessorTextEnd - OldProcessorText, %cx
    movw $0x4C09, %si                  # end, exit code 9

    # DS:DX, CX: the text; SI: the end call.
Refuse:
    movw $0x4000, %ax                  # write to standard error, unchecked
    movw $2, %bx
    int $0x21
    movw %si, %ax
    int $0x21
3:  hlt
    jmp 3b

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
    movw $__stack_top, %sp
    sti
    # FLAGS bits 12-15 always read 1 on an 8086 (and 80186), always 0 on
    # an 80286 in real mode; from the 80386 on some can be set (NT even in
    # V86 mode, where IOPL cannot change).
    pushfw
    popw %bx                           # the flags as they are, put back after
    movw %bx, %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je OldProcessor
    movw %bx, %ax
    orw $0xF000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %bx
    popfw
    testw $0xF000, %ax
    jz OldProcessor
#ifdef DOS_REFUSE_PROCESSOR
    jmp OldProcessor
#endif
    .globl ProcessorChecked
ProcessorChecked:
    movl $__stack_top, %esp            # its high word clear, for C++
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

    # The texts come last: decoded as code they would look like anything.
NotEnoughMemoryText:
    .ascii DOS_PROGRAM_NAME, ": Not enough memory\r\n"
NotEnoughMemoryTextEnd:
OldProcessorText:
    .ascii DOS_PROGRAM_NAME, " needs an 80386 or later processor\r\n"
OldProcessorTextEnd:

    .section .bss.CommandTail, "aw", @nobits
    .globl CommandTail
CommandTail:
    .skip CommandTailSize
