#include "tavrix/startup/report_digiboards.h"

#include "common/driver_layout.h"
#include "common/number_conversion.h"
#include "common/software_interrupt.h"
#include "common/text.h"
#include "dos/runtime.h"
#include "resident/startup/driver_start.h"
#include "tavrix/digiboard_operations.h"

namespace tavrix {

namespace {

// Left unchanged by a channel no driver serves.
constexpr uint16_t kProbeChannel = kDigiProbe << 8 | kDigiProbeChannel;
constexpr uint16_t kProbeBoard = kDigiProbe << 8 | kDigiProbeBoard;
constexpr uint16_t kHighestChannel = 24;

struct BoardType {
    const char* Prefix;
    char Suffix;
};
// By the type code the board query returns in AL, from 1 on.
constexpr BoardType kBoardTypes[] = {{"COM/", 'i'}, {"MC/", 'i'}, {"PC/", 'e'}, {"PC/", 'i'}, {"PC/", 'm'}};
constexpr uint8_t kKnownBoardTypes = sizeof kBoardTypes / sizeof kBoardTypes[0];


// A parameter that is not a number counts as no parameter.
uint16_t StartingChannel() {
    Text parameter;
    ParamText(1, parameter);
    uint16_t channel;
    if (!ConvertWord(parameter.Chars, parameter.Length, channel)) return 0;
    return channel;
}

bool ReportStartOutOfRange(uint16_t channel) {
    WriteText("The first channel must be 0 to 24, not ");
    WriteDecimal(channel);
    WriteText(" - TAVRIX NOT INSTALLED.");
    WriteLineEnd();
    return false;
}

// The ports of the channels the probe answer gives, those beyond the
// port table left out.
ChannelRange RangeOf(uint16_t first, uint16_t count) {
    if (first > kHighestChannel) return ChannelRange{0, 0};
    uint16_t room = kHighestChannel + 1 - first;
    return ChannelRange{static_cast<uint8_t>(first), static_cast<uint8_t>(count < room ? count : room)};
}

bool ReportUnexpected(const RegisterFrame& regs) {
    WriteLineEnd();
    WriteText("Unexpected DigiBoard Result ");
    WriteHexWord(regs.AX);
    WriteChar(' ');
    WriteHexWord(regs.BX);
    WriteChar(' ');
    WriteHexWord(regs.CX);
    WriteChar(' ');
    WriteHexWord(regs.DX);
    WriteText(" - TAVRIX NOT INSTALLED.");
    WriteLineEnd();
    return false;
}

void WriteLabelled(const char* label, uint16_t value) {
    WriteText(label);
    WriteDecimal(value);
    WriteLineEnd();
}

void WriteBoardLine(const RegisterFrame& regs) {
    WriteText("Board type : ");
    uint8_t code = regs.AL;
    if (code >= 1 && code <= kKnownBoardTypes) {
        const BoardType& type = kBoardTypes[code - 1];
        WriteText(type.Prefix);
        WriteDecimal(regs.CX);
        WriteChar(type.Suffix);
    } else {
        WriteText("Unknown (");
        WriteDecimal(code);
        WriteText(")/");
        WriteDecimal(regs.CX);
    }
    WriteText(" at ");
    WriteHexWord(regs.BX);
    WriteText(":0000, channels ");
    WriteDecimal(regs.SI);
    WriteChar('-');
    WriteDecimal(static_cast<uint16_t>(regs.SI + regs.CX - 1));
    WriteLineEnd();
}

}  // namespace

void WriteTavrixBanner() { WriteDriverBanner(kTavrixBanner); }

bool ReportDigiBoards(TavrixState& state) {
    WriteTavrixBanner();
    return ReportDigiBoardProbe(state);
}

bool ReportDigiBoardProbe(TavrixState& state) {
    // One record for every call: what a call does not set stays as the
    // previous call returned it.
    RegisterFrame regs{};
    // Wider than a channel, so that the count cannot wrap round.
    uint32_t next = StartingChannel();
    if (next > kHighestChannel) return ReportStartOutOfRange(static_cast<uint16_t>(next));
    do {
        regs.AX = kProbeChannel;
        regs.BX = 0;
        regs.CX = 0;
        regs.DX = static_cast<uint16_t>(next);
        ++next;
        SoftwareInterrupt(kSerialInterrupt, regs);
    } while (regs.AX == kProbeChannel && next <= kHighestChannel);
    if (regs.AX > kHighestChannel || next > kHighestChannel) return ReportUnexpected(regs);

    WriteLabelled("# channels  : ", regs.AX);
    WriteLabelled("1st Channel : ", regs.DX);
    WriteText("Digi Ver    : ");
    WriteDecimal(regs.BH);
    WriteChar('.');
    WriteDecimal(regs.BL);
    WriteLineEnd();
    WriteLabelled("Total Boards: ", regs.CX);
    ChannelRange channels = RangeOf(regs.DX, regs.AX);
    state.FirstChannel = channels.First;
    state.ChannelCount = channels.Count;

    // The driver hands back each board's first channel in SI; the next
    // query starts from it and the board's channel count.
    uint16_t boards = regs.CX;
    regs.SI = regs.DX;
    for (uint16_t board = 0; board < boards; ++board) {
        regs.AX = kProbeBoard;
        regs.BX = board;
        regs.DX = static_cast<uint16_t>(regs.SI + regs.CX);
        SoftwareInterrupt(kSerialInterrupt, regs);
        WriteBoardLine(regs);
    }
    return true;
}

}  // namespace tavrix
