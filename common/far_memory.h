#pragma once
#include <stdint.h>

// A real-mode far address, stored as DOS and the BIOS store one: the offset
// word first, then the segment word.
struct FarPtr {
    uint16_t Offset;
    uint16_t Segment;
};
static_assert(sizeof(FarPtr) == 4, "far pointers are two words");

inline bool operator==(FarPtr a, FarPtr b) { return a.Offset == b.Offset && a.Segment == b.Segment; }
inline bool operator!=(FarPtr a, FarPtr b) { return !(a == b); }
inline bool IsNull(FarPtr p) { return p.Offset == 0 && p.Segment == 0; }

// The address n bytes further on; the offset wraps inside its segment.
inline FarPtr FarAdvance(FarPtr p, uint16_t n) { return FarPtr{static_cast<uint16_t>(p.Offset + n), p.Segment}; }

// Access to memory anywhere in the first megabyte.  In DOS this is the real
// memory; a host build reaches a simulated megabyte instead.
uint8_t FarReadByte(FarPtr p);
void FarWriteByte(FarPtr p, uint8_t value);
uint16_t FarReadWord(FarPtr p);
void FarWriteWord(FarPtr p, uint16_t value);
uint32_t FarReadDword(FarPtr p);
FarPtr FarReadPointer(FarPtr p);
void FarWritePointer(FarPtr p, FarPtr value);
void FarCopyOut(FarPtr destination, const void* source, uint16_t count);
void FarCopyIn(void* destination, FarPtr source, uint16_t count);

// The far address of an object in the program's own data, as handed to
// other programs (PortControlRecord addresses, buffers given to a driver).
FarPtr FarAddressOf(const volatile void* object);
