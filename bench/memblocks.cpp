// MEMBLKS name: the memory blocks that DOS keeps for a resident program,
// found by the name DOSBox (and DOS 4 and later) writes into the program's
// own block, with every other block its PSP owns (the environment):
//   block SSSS paragraphs NNNN
//   NAME N bytes in M blocks
// Exit codes: 0 found, 1 no name given, 2 no such program, 3 broken chain.
#include "dos/program.h"
#include "dos/runtime.h"

namespace {

constexpr uint8_t kNameOffset = 8;
constexpr uint8_t kNameLength = 8;

uint16_t FirstBlock() {
    uint16_t es, bx;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(es), "=b"(bx)
                 : "a"(uint16_t(0x5200))
                 : "memory");
    return FarReadWord(FarPtr{static_cast<uint16_t>(bx - 2), es});
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool NameIs(uint16_t block, const Text& name) {
    for (uint8_t i = 0; i < kNameLength; ++i) {
        char c = static_cast<char>(FarReadByte(FarPtr{static_cast<uint16_t>(kNameOffset + i), block}));
        if (i == name.Length) return c == 0;
        if (Upper(c) != Upper(name.Chars[i])) return false;
    }
    return name.Length == kNameLength;
}

uint16_t Owner(uint16_t block) { return FarReadWord(FarPtr{1, block}); }
uint16_t Paragraphs(uint16_t block) { return FarReadWord(FarPtr{3, block}); }

// Calls visit(block) for every block of the chain; false for a broken one.
template <class Visit>
bool Walk(Visit visit) {
    for (uint16_t block = FirstBlock();;) {
        uint8_t kind = FarReadByte(FarPtr{0, block});
        if (kind != 'M' && kind != 'Z') return false;
        visit(block);
        if (kind == 'Z') return true;
        block = static_cast<uint16_t>(block + Paragraphs(block) + 1);
    }
}

}  // namespace

extern "C" void ProgramMain() {
    Text name;
    ParamText(1, name);
    if (name.Length == 0 || name.Length > kNameLength) {
        WriteText("MEMBLKS name");
        WriteLineEnd();
        Halt(1);
    }
    // The program's own block follows its PSP's MCB directly.
    uint16_t psp = 0;
    bool whole = Walk([&](uint16_t block) {
        if (psp == 0 && NameIs(block, name) && Owner(block) == block + 1) psp = Owner(block);
    });
    if (!whole) Halt(3);
    if (psp == 0) {
        WriteChars(name.Chars, name.Length);
        WriteText(" is not in memory");
        WriteLineEnd();
        Halt(2);
    }
    uint32_t bytes = 0;
    uint16_t blocks = 0;
    Walk([&](uint16_t block) {
        if (Owner(block) != psp) return;
        WriteText("block ");
        WriteHexWord(block);
        WriteText(" paragraphs ");
        WriteHexWord(Paragraphs(block));
        WriteLineEnd();
        bytes += uint32_t{Paragraphs(block)} * 16;
        ++blocks;
    });
    WriteChars(name.Chars, name.Length);
    WriteChar(' ');
    WriteDecimal(bytes);
    WriteText(" bytes in ");
    WriteDecimal(blocks);
    WriteText(" blocks");
    WriteLineEnd();
}
