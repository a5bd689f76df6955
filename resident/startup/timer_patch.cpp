// A known resident program marks its timer handler with the letters SKBI
// just before the entry point.  In that handler, the comparison of its own
// code segment with AX decides a conditional jump that has to be taken
// always for the program to work beside this manager.  The branch is made
// unconditional here; if it cannot be found, going resident is refused
// later, because the two programs would not work together.
#include "dos/dos_calls.h"
#include "resident/manager_cells.h"
#include "resident/resident_dos.h"
#include "resident/timer_patch.h"

namespace {

const uint8_t kTimerMarker[4] = {'S', 'K', 'B', 'I'};
// mov bx, cs ; cmp ax, bx
const uint8_t TimerPatchSignature[4] = {0x8C, 0xCB, 0x3B, 0xC3};
constexpr uint8_t kFarReturn = 0xCB;  // before the marker: not a handler entry
constexpr uint8_t kJumpIfEqualShort = 0x74;
constexpr uint8_t kJumpShort = 0xEB;
constexpr uint8_t kScanSteps = 101;

FarPtr Back(FarPtr p, uint16_t n) { return FarAdvance(p, static_cast<uint16_t>(0 - n)); }

bool BytesAt(FarPtr p, const uint8_t (&bytes)[4]) {
    for (uint16_t i = 0; i < 4; ++i) {
        if (FarReadByte(FarAdvance(p, i)) != bytes[i]) return false;
    }
    return true;
}

}  // namespace

void ApplyTimerPatch(FarPtr handler) {
    TimerPatchPending = BytesAt(Back(handler, 4), kTimerMarker) && FarReadByte(Back(handler, 5)) != kFarReturn;
    if (!TimerPatchPending) return;
    FarPtr p = handler;
    for (uint8_t step = 0; step < kScanSteps; ++step) {
        if (BytesAt(p, TimerPatchSignature)) {
            p = FarAdvance(p, 4);
            uint8_t opcode = FarReadByte(p);
            if (opcode == kJumpIfEqualShort || opcode == kJumpShort) {
                WriteCodeByte(p, kJumpShort);
                TimerPatchPending = 0;
            }
        }
        p = FarAdvance(p, 1);
    }
}
