#pragma once

// Where a DOS program's code and data go is said where they are written:
// a file under a startup/ folder is transient whole (the build renames its
// sections), and in any other file a definition carries one of the marks
// below.  Transient sections are placed after the resident part
// (dos/com_layout.ld), which going resident drops, and dos/com.ld refuses
// a link in which resident code refers to them.
//
// TRANSIENT(name), at a function's definition: transient in every DOS
// program.  Its section becomes .transient.text.<name>; the name gives it
// a section of its own, so that --gc-sections keeps or drops it alone.  It
// is never inlined: a resident caller must meet that refusal, not take a
// silent copy.  Only the code moves: g++ keeps a function's string
// literals in .rodata, which stays resident, so a function that has them
// belongs in a startup/ file instead.
// TRANSIENT_DATA(name): the same for a zero-filled variable that only
// start-up code uses.
//
// The unloading and what only it and start-up use are transient only in a
// program that registers no pop-up (RESIDENT_POPUPS 0): nothing resident
// can start an unload there, so undoing hooks is the exit actions' work.
// Elsewhere the marks are empty and the definitions stay resident.
// TRANSIENT_WITHOUT_POPUPS(name): a function, as TRANSIENT.
// TRANSIENT_DATA_WITHOUT_POPUPS(name): a zero-filled variable, as
// TRANSIENT_DATA.
// TRANSIENT_CELL_WITHOUT_POPUPS(name): a variable with an initial value,
// written after its declarator; it goes to .transient.data.<name>, initial
// value and all.
//
// An object that the DOS build makes transient whole (DOS_TRANSIENT_OBJECT
// 1) and the host build need no mark, so there they are empty.
//
// RESIDENT_TAIL, at one zero-filled variable's definition: the last thing
// in the resident part (.resident_tail, after all other resident data), so
// that start-up can keep less of it than its size when its last member is
// an array of which only the first elements are in use.
#if defined(DOS_TRANSIENT_OBJECT) && !DOS_TRANSIENT_OBJECT
#define TRANSIENT(name) __attribute__((section(".transient.text." #name), noinline))
#define TRANSIENT_DATA(name) __attribute__((section(".transient.bss." #name)))
#if !RESIDENT_POPUPS
#define TRANSIENT_WITHOUT_POPUPS(name) TRANSIENT(name)
#define TRANSIENT_DATA_WITHOUT_POPUPS(name) TRANSIENT_DATA(name)
#define TRANSIENT_CELL_WITHOUT_POPUPS(name) __attribute__((section(".transient.data." #name)))
#endif
#else
#define TRANSIENT(name)
#define TRANSIENT_DATA(name)
#endif
#ifdef DOS_TRANSIENT_OBJECT
#define RESIDENT_TAIL __attribute__((section(".resident_tail")))
#else
#define RESIDENT_TAIL
#endif
#ifndef TRANSIENT_WITHOUT_POPUPS
#define TRANSIENT_WITHOUT_POPUPS(name)
#define TRANSIENT_DATA_WITHOUT_POPUPS(name)
#define TRANSIENT_CELL_WITHOUT_POPUPS(name)
#endif
