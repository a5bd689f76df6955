/* Flat .COM image.  What stays resident comes first: code, constants and
 * data of every object the build left as they are, its zero-filled data,
 * and the heap reserve.  The transient part follows: the sections the
 * build renamed to .transient.<name> (the objects of start-up code, see
 * dos_build.cmake), their texts and data; then, beyond the end of the
 * file, the transient zero-filled data and the start-up stack.  Going
 * resident keeps the paragraphs up to the heap top and so drops the
 * transient part.
 *
 * With RESIDENT_ORIGIN defined (--defsym), the resident part is linked to
 * run from that offset inside the PSP, over the FCBs, command tail and
 * default DTA, which are dead once the start-up has copied the command
 * tail: it is loaded behind the entry jump as usual, and the start-up
 * code (startup/crt0.S) moves it down before any C++ runs.  The
 * transient part runs where it is loaded. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(ComEntry)

SECTIONS
{
    /* The entry (com_entry.S) runs at 100h wherever it is linked; when the
     * resident part is linked over 100h, the entry is linked at 0, out of
     * its way. */
    .entry (DEFINED(RESIDENT_ORIGIN) ? 0 : 0x100) : AT(0x100) { KEEP(*(.entry)) }

    . = ALIGN(0x100 + SIZEOF(.entry), 4);
    __resident_load = .;
    .resident (DEFINED(RESIDENT_ORIGIN) ? RESIDENT_ORIGIN : __resident_load) : AT(__resident_load) {
        /* Each kind of data most strictly aligned first, so that little
         * goes on padding: the code needs no alignment, and the heap's
         * allocations are normalised far pointers and need none either. */
        __resident_start = .;
        *(SORT_BY_ALIGNMENT(.rodata*))
        *(SORT_BY_ALIGNMENT(.data*))
        __resident_code_start = .;
        *(.text .text.*)
        __resident_code_end = .;
        __resident_bss_start = .;
        *(SORT_BY_ALIGNMENT(.bss*))
        /* A variable marked RESIDENT_TAIL (resident/transient.h) ends the
         * resident data, so that going resident may cut it short; the
         * request entry's private stacks follow it, away from the code
         * (a write near translated code is slow on emulators and on some
         * processors), and start-up moves them down to wherever it cuts
         * (dos/stack_address.inc). */
        *(.resident_tail)
        *(.resident_stacks)
        __resident_bss_end = .;
        __heap_start = .;
        . += HEAP_RESERVE;
        __heap_end = .;
        __resident_end = .;
    }
    __resident_size = SIZEOF(.resident);

    .transient ALIGN(__resident_load + SIZEOF(.resident), 4) : AT(ADDR(.transient)) {
        __transient_start = .;
        *(.transient.text .transient.text.*)
        *(.transient.rodata .transient.rodata.*)
        *(.transient.data .transient.data.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(SORT_BY_INIT_PRIORITY(.transient.init_array.*)))
        KEEP(*(.init_array .ctors .transient.init_array .transient.ctors))
        __init_array_end = .;
        /* Words the start-up code sets to the program's segment. */
        __segment_cells_start = .;
        KEEP(*(.transient.segment_cells))
        __segment_cells_end = .;
        /* Words that hold an address on the private stacks. */
        __stack_cells_start = .;
        KEEP(*(.transient.stack_cells))
        __stack_cells_end = .;
        __file_end = .;
    }

    .transient_bss (NOLOAD) : {
        . = ALIGN(4);
        __transient_bss_start = .;
        *(.transient.bss .transient.bss.*)
        . = ALIGN(4);
        __transient_bss_end = .;
        . = ALIGN(16);
        __stack_bottom = .;
        . += STACK_SIZE;
        __stack_top = .;
    }
    /* Paragraphs the program's memory block must hold, from the PSP on:
     * the start-up code refuses to run in less. */
    __memory_need = (__stack_top + 15) / 16;

    /DISCARD/ : {
        *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*)
        *(.transient.eh_frame*) *(.transient.fini_array*) *(.transient.dtors*)
    }
}

ASSERT(__stack_top <= 0xFFF0, "the program does not fit one 64 KiB segment")
