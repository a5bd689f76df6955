// STKDEPTH FILL|SHOW start end: the deepest use of a resident driver's
// private request stacks.  start and end are the offsets of
// RequestStacksStart and RequestStacksEnd in the driver's map file; the
// driver's segment comes from its ControlCall (BL = 07h changes nothing in
// either driver), and a level's size, which is the driver's own, from the
// two.  FILL writes a pattern over every stack; SHOW, after
// traffic, prints for each nesting level, outermost first, how many bytes
// below the level's top were written:
//   level 1 118 of 248
// The stacks lie end to end and the outermost request takes the highest
// one; each grows down, so the lowest byte that lost the pattern marks its
// deepest use.  SHOW's own ControlCall runs on level 1, less deeply than
// any translated request.
// Exit codes: 0 done, 1 bad command line, 2 no driver answers ControlCall.
#include "common/number_conversion.h"
#include "common/software_interrupt.h"
#include "dos/program.h"
#include "dos/request_stacks.h"
#include "dos/runtime.h"

namespace {

constexpr uint8_t kPattern = 0xA5;

[[noreturn]] void Usage() {
    WriteText("STKDEPTH FILL|SHOW start end");
    WriteLineEnd();
    Halt(1);
}

uint16_t Offset(uint8_t index) {
    Text text;
    ParamText(index, text);
    uint16_t value;
    if (!ConvertWord(text.Chars, text.Length, value)) Usage();
    return value;
}

uint16_t DriverSegment() {
    RegisterFrame r{};
    r.AX = 0x55AA;
    r.BL = 0x07;
    SoftwareInterrupt(0x14, r);
    if (r.AX != 0xAA55) {
        WriteText("STKDEPTH: no driver answers ControlCall");
        WriteLineEnd();
        Halt(2);
    }
    return r.ES;
}

// Bytes of the level (low end at bottom) that lost the pattern, counted
// from its top.
uint16_t DeepestUse(FarPtr bottom, uint16_t levelBytes) {
    for (uint16_t i = 0; i < levelBytes; ++i) {
        if (FarReadByte(FarAdvance(bottom, i)) != kPattern) return static_cast<uint16_t>(levelBytes - i);
    }
    return 0;
}

}  // namespace

extern "C" void ProgramMain() {
    Text command;
    ParamText(1, command);
    uint16_t start = Offset(2);
    uint16_t end = Offset(3);
    // Each level's top is doubleword aligned.
    if (end <= start || (end - start) % (kRequestStackLevels * 4u) != 0) Usage();
    uint16_t levelBytes = static_cast<uint16_t>((end - start) / kRequestStackLevels);
    uint16_t segment = DriverSegment();
    if (TextEquals(command, "FILL")) {
        for (uint16_t at = start; at != end; ++at) FarWriteByte(FarPtr{at, segment}, kPattern);
    } else if (TextEquals(command, "SHOW")) {
        uint8_t level = 1;
        for (uint16_t top = end; top != start; top = static_cast<uint16_t>(top - levelBytes), ++level) {
            WriteText("level ");
            WriteDecimal(level);
            WriteChar(' ');
            WriteDecimal(DeepestUse(FarPtr{static_cast<uint16_t>(top - levelBytes), segment}, levelBytes));
            WriteText(" of ");
            WriteDecimal(levelBytes);
            WriteLineEnd();
        }
    } else {
        Usage();
    }
}
