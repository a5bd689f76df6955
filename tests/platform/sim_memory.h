#pragma once
#include <stdint.h>

#include <new>

#include "common/far_memory.h"

// The simulated first megabyte that far-memory access reaches in a host
// build.  Addresses wrap at 1 MiB, as with the A20 line off.
constexpr uint32_t kSimMemorySize = 0x100000;
uint8_t* SimMemory();
void SimMemoryClear();
uint32_t SimLinear(FarPtr p);
uint8_t* SimAt(FarPtr p);

// FarAddressOf() gives addresses in this segment for objects that lie in
// the simulated memory; a driver's state is placed there by the tests, so
// that the far addresses it hands out can be followed.
void SimSetDataSegment(uint16_t segment);
uint16_t SimDataSegment();

// Builds a T at segment:0000 of the simulated memory (16-byte aligned) and
// makes that segment the data segment.
template <class T>
T& SimPlaceData(uint16_t segment) {
    SimSetDataSegment(segment);
    return *new (SimAt(FarPtr{0, segment})) T();
}
