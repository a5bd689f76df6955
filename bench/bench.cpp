// BENCH label calls AX BX CX DX [HOLD]: counts the x86 instructions that one
// INT 14h call with these registers costs, ES:DI pointing at a 1 KiB
// buffer of "B" characters, and prints "label instructions" with one
// decimal.  A register given as BUF holds the buffer's offset (a
// DigiBoard block call takes its buffer in ES:BX).  The count is read off the timer: with DOSBox's normal core at
// a fixed 1000 cycles per millisecond, every instruction takes one cycle,
// that is one microsecond of emulated time.  The PIT's channel 0 is put
// into mode 2 (counting down by one at 1.193182 MHz) and read around
// bursts of calls short enough to fit one period, with the timer interrupt
// held off, so the BIOS tick handler is not counted; the same loop without
// the INT is measured and taken off.  Between bursts the tick that waited
// is let in; HOLD keeps the timer off for all the calls instead, for a
// driver whose tick does work that the calls would otherwise have done
// (xirvat's flush of held characters), which must not go uncounted.
#include "common/number_conversion.h"
#include "common/software_interrupt.h"
#include "dos/program.h"
#include "dos/runtime.h"

extern "C" void BenchLoop(RegisterFrame* pack, uint32_t calls, uint32_t doInterrupt);

namespace {

char gBuffer[1024];

inline void Out(uint16_t port, uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }
inline uint8_t In(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

uint16_t LatchCounter() {
    Out(0x43, 0x00);  // latch channel 0
    uint8_t low = In(0x40);
    uint8_t high = In(0x40);
    return static_cast<uint16_t>(low | high << 8);
}

// One burst of calls with the timer interrupt masked at the interrupt
// controller, so that no BIOS tick handler is counted with them: PIT
// counts elapsed, which must stay below one period of 65536.  The drivers
// enable interrupts inside a call; the mask keeps the tick pending until
// the burst is over.
uint32_t MeasureBurst(RegisterFrame& pack, uint16_t calls, bool interrupt, bool holdTimer) {
    asm volatile("cli");
    uint8_t mask = In(0x21);
    Out(0x21, mask | 0x01);
    uint16_t start = LatchCounter();
    BenchLoop(&pack, calls, interrupt);
    uint16_t end = LatchCounter();
    if (!holdTimer) Out(0x21, mask);
    asm volatile("sti");
    return static_cast<uint16_t>(start - end);  // mode 2 counts down
}

// The calls in bursts sized from the first one to fill about half a PIT
// period, each burst measured with and without the INT.
// Fewer calls than xirvat holds before a flush, whose block write fits a
// PIT period many times over.
constexpr uint16_t kHoldBurst = 100;

uint32_t Measure(RegisterFrame& pack, uint16_t calls, bool holdTimer) {
    uint8_t mask = In(0x21);
    uint32_t counts = 0;
    uint16_t burst = 1;
    while (calls > 0) {
        uint16_t n = burst < calls ? burst : calls;
        uint32_t with = MeasureBurst(pack, n, true, holdTimer);
        uint32_t without = MeasureBurst(pack, n, false, holdTimer);
        counts += with - without;
        calls = static_cast<uint16_t>(calls - n);
        uint32_t perCall = with / n + 1;
        burst = static_cast<uint16_t>(perCall < 32768u ? 32768u / perCall : 1u);
        if (burst == 0) burst = 1;
        // Sized from cheap calls alone, a burst could take in a call that
        // costs a thousand times more (a flush of held characters) and run
        // past the PIT's period, which the count cannot tell.  With the
        // timer held off no tick comes between bursts, so short ones cost
        // nothing in accuracy: each holds at most one such call.
        if (holdTimer && burst > kHoldBurst) burst = kHoldBurst;
    }
    Out(0x21, mask);
    return counts;
}

uint16_t Param(uint8_t index) {
    Text text;
    ParamText(index, text);
    if (TextEquals(text, "BUF")) return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(gBuffer));
    uint16_t value = 0;
    if (!ConvertWord(text.Chars, text.Length, value)) {
        WriteText("BENCH label calls AX BX CX DX [HOLD]");
        WriteLineEnd();
        Halt(1);
    }
    return value;
}

}  // namespace

extern "C" void ProgramMain() {
    for (char& c : gBuffer) c = 'B';
    uint16_t calls = Param(2);
    RegisterFrame pack{};
    pack.AX = Param(3);
    pack.BX = Param(4);
    pack.CX = Param(5);
    pack.DX = Param(6);
    pack.ES = FarAddressOf(gBuffer).Segment;
    pack.DS = pack.ES;
    pack.DI = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(gBuffer));

    asm volatile("cli");
    Out(0x43, 0x34);  // channel 0, both bytes, mode 2, binary
    Out(0x40, 0x00);
    Out(0x40, 0x00);  // divisor 65536: the BIOS tick rate stays 18.2 Hz
    asm volatile("sti");

    // 1193182 PIT counts per million instructions; in tenths per call.
    Text hold;
    ParamText(7, hold);
    uint32_t counts = Measure(pack, calls, TextEquals(hold, "HOLD"));
    uint32_t tenths = counts / 11932u * 100000u + counts % 11932u * 100000u / 11932u;
    tenths = (tenths + calls / 2) / calls;
    Text label;
    ParamText(1, label);
    WriteChars(label.Chars, label.Length);
    WriteChar(' ');
    WriteDecimal(tenths / 10);
    WriteChar('.');
    WriteDecimal(tenths % 10);
    WriteLineEnd();
}
