#pragma once

// TRANSIENT(name) at a function's definition puts it in the transient part
// of a DOS program, which going resident drops: its section becomes
// .transient.text.<name>, which dos/com_layout.ld places after the
// resident part, and dos/com.ld refuses a link in which resident code
// calls it.  The name gives the function a section of its own, so that
// --gc-sections keeps or drops it alone.  It is never inlined: a resident
// caller must meet that refusal, not take a silent copy.  Only the code
// moves: g++ keeps a function's string literals and switch tables in
// .rodata, which stays resident, so a function that has them belongs in a
// startup/ file instead.  TRANSIENT_DATA(name) does the same for a
// zero-filled variable that only start-up code uses.
// TRANSIENT_WITHOUT_POPUPS(name) marks a variable that, in a program that
// registers no pop-up (RESIDENT_POPUPS 0), only start-up code and the
// unloading (transient then) use: it goes to .transient.data.<name> there,
// initial value and all, and stays resident elsewhere.
//
// An object that the DOS build makes transient whole (a startup/ folder, a
// TRANSIENT list: DOS_TRANSIENT_OBJECT 1) and the host build need no mark.
#if defined(DOS_TRANSIENT_OBJECT) && !DOS_TRANSIENT_OBJECT
#define TRANSIENT(name) __attribute__((section(".transient.text." #name), noinline))
#define TRANSIENT_DATA(name) __attribute__((section(".transient.bss." #name)))
#if !RESIDENT_POPUPS
#define TRANSIENT_WITHOUT_POPUPS(name) __attribute__((section(".transient.data." #name)))
#endif
#else
#define TRANSIENT(name)
#define TRANSIENT_DATA(name)
#endif
#ifndef TRANSIENT_WITHOUT_POPUPS
#define TRANSIENT_WITHOUT_POPUPS(name)
#endif
