#pragma once
#include <stdint.h>

#include "common/far_memory.h"
#include "common/text.h"

// The program services of the run time: the exit-action chain, program end,
// run-time errors, the heap, standard output with I/O checks, the local
// console, a millisecond wait, and the command line and environment.

// --- Exit actions -------------------------------------------------------
// One action is registered at a time.  A unit that must undo something
// registers its action and keeps the one it displaced; when its action
// runs, it first registers the displaced one again, so at program end the
// actions run in reverse order of registration.
using ExitAction = void (*)();
ExitAction RegisterExitAction(ExitAction action);  // returns the one before

// Ends the program with an exit code after running the exit actions.
[[noreturn]] void Halt(uint8_t exitCode);

// Prints "Runtime error N" on standard error and ends the program through
// the exit actions with N as the exit code.
[[noreturn]] void RunTimeError(uint8_t code);
constexpr uint8_t kWriteError = 101;    // output to a device or file failed or was short
constexpr uint8_t kHeapOverflow = 203;  // an allocation did not fit below the heap limit

// --- Heap ---------------------------------------------------------------
// The heap grows from the end of the resident data towards the heap limit.
// The top is kept normalised (offset below 16).
// Where it starts and where it must stop; the run time's start calls it.
void StartHeap(FarPtr start, FarPtr limit);
FarPtr HeapTop();
FarPtr HeapLimit();
void SetHeapLimit(FarPtr limit);
// Takes bytes from the heap; a request that does not fit is a run-time error.
FarPtr HeapAllocate(uint16_t bytes);
// Lowers the heap top to start, when it lies below: going resident then
// keeps nothing from start on.  For a program whose last resident variable
// is in use only up to start (resident/transient.h, RESIDENT_TAIL).
void ReleaseHeapFrom(FarPtr start);

// --- Standard output (DOS handle 1), each write checked -----------------
void WriteChars(const char* chars, uint16_t count);
void WriteText(const char* zeroTerminated);
void WriteChar(char c);
void WriteDecimal(uint32_t value);
void WriteHexWord(uint16_t value);
void WriteLineEnd();  // CR LF

// --- Local console, through the BIOS (never redirected) ----------------
void ConsoleWriteChars(const char* chars, uint16_t count);
void ConsoleWriteText(const char* zeroTerminated);
void ConsoleWriteChar(char c);

// Waits about the given number of milliseconds (see docs/memory-model.md
// for the accuracy).
void WaitMilliseconds(uint16_t milliseconds);

// --- Program environment ------------------------------------------------
uint16_t PspSegment();
uint16_t EnvironmentSegment();  // the word at PSP offset 2Ch
// Command-line parameters, split at blanks and tabs; numbered from 1.
uint8_t ParamCount();
void ParamText(uint8_t index, Text& text);  // empty when there is no such parameter

// The vector values the run time saved before the program's own code ran
// (00h, 02h, 1Bh, 23h, 24h, 34h to 3Fh, 75h); null for any other number.
FarPtr SavedVector(uint8_t number);
// The numbers of the saved vectors, in the order they were saved.
extern const uint8_t kSavedVectorNumbers[18];
