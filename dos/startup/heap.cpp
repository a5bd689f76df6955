// The heap, one copy for the DOS build and the host tests: it grows from
// the end of the resident data towards the limit, its top kept
// normalised, so the far address of every block has an offset below 16.
#include "dos/runtime.h"

namespace {

FarPtr gHeapTop;
FarPtr gHeapLimit;

uint32_t Linear(FarPtr p) { return (uint32_t{p.Segment} << 4) + p.Offset; }
FarPtr Normalise(uint32_t linear) {
    return FarPtr{static_cast<uint16_t>(linear & 0x0F), static_cast<uint16_t>(linear >> 4)};
}

}  // namespace

void StartHeap(FarPtr start, FarPtr limit) {
    gHeapTop = Normalise(Linear(start));
    gHeapLimit = Normalise(Linear(limit));
}

FarPtr HeapTop() { return gHeapTop; }
FarPtr HeapLimit() { return gHeapLimit; }
void SetHeapLimit(FarPtr limit) { gHeapLimit = limit; }

FarPtr HeapAllocate(uint16_t bytes) {
    uint32_t start = Linear(gHeapTop);
    if (start + bytes > Linear(gHeapLimit)) RunTimeError(kHeapOverflow);
    gHeapTop = Normalise(start + bytes);
    return Normalise(start);
}

void ReleaseHeapFrom(FarPtr start) {
    if (Linear(start) < Linear(gHeapTop)) gHeapTop = Normalise(Linear(start));
}
