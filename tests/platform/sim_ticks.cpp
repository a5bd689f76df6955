#include "tests/platform/sim_ticks.h"

#include "common/bios_ticks.h"
#include "common/far_memory.h"

namespace {
constexpr FarPtr kTickCount{0x006C, 0x0040};
uint32_t gStep = 1;
uint32_t gReads = 0;

void Store(uint32_t ticks) {
    FarWriteWord(kTickCount, static_cast<uint16_t>(ticks));
    FarWriteWord(FarAdvance(kTickCount, 2), static_cast<uint16_t>(ticks >> 16));
}
}  // namespace

void SimSetTickCount(uint32_t ticks) {
    Store(ticks);
    gStep = 1;
    gReads = 0;
}
void SimSetTickStep(uint32_t stepPerRead) { gStep = stepPerRead; }
uint32_t SimTickReads() { return gReads; }

void TickCheckPause() {}

uint32_t BiosTickCount() {
    uint32_t ticks = FarReadDword(kTickCount);
    ++gReads;
    Store(ticks + gStep);
    return ticks;
}
