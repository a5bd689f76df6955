#pragma once
#include <stdint.h>

#include "common/register_frame.h"

// What a real lower driver may do to the registers its interface does not
// promise back: leave anything in them.  The simulated drivers do it on
// purpose, with values that stand out in a call log, so that a handler
// that keeps something in such a register across a lower call breaks in
// the tests instead of on a machine whose driver happens to clobber it.

// Registers a function hands back (or promises to keep), as a mask.
constexpr uint8_t kKeepsAX = 0x01;
constexpr uint8_t kKeepsBX = 0x02;
constexpr uint8_t kKeepsCX = 0x04;
constexpr uint8_t kKeepsDX = 0x08;
constexpr uint8_t kKeepsSI = 0x10;
constexpr uint8_t kKeepsDI = 0x20;
constexpr uint8_t kKeepsBP = 0x40;
constexpr uint8_t kKeepsES = 0x80;
// AL is handed back but AH is not.
constexpr uint16_t kKeepsALOnly = 0x0100;
constexpr uint16_t kKeepsDS = 0x0200;
constexpr uint16_t kKeepsAll = 0x02FF;

// The values left in what is not kept: DEAxh and the like, one per
// register, so a log shows which register a handler read by mistake.
constexpr uint16_t kClobberedAX = 0xDEA0;
constexpr uint16_t kClobberedBX = 0xDEB0;
constexpr uint16_t kClobberedCX = 0xDEC0;
constexpr uint16_t kClobberedDX = 0xDED0;
constexpr uint16_t kClobberedSI = 0xDE51;
constexpr uint16_t kClobberedDI = 0xDED1;
constexpr uint16_t kClobberedBP = 0xDEB9;
constexpr uint16_t kClobberedES = 0xDEE5;
constexpr uint16_t kClobberedDS = 0xDED5;
constexpr uint8_t kClobberedAH = 0xDE;
// The high halves of the 32-bit registers, which no 16-bit interface
// mentions: a caller that keeps something there across a call must save
// it itself.  Only a DOS fixture's caller meets them (its entry loads the
// frame with POPAD); a lower call brings back the low halves alone.
constexpr uint16_t kClobberedHigh = 0xDE32;

// The arithmetic flags, none of which either driver interface returns:
// each is turned over, so neither a set nor a clear one survives.
constexpr uint16_t kClobberedFlags =
    kCarryFlag | kParityFlag | kAuxCarryFlag | kZeroFlag | kSignFlag | kOverflowFlag;

inline void ClobberFlags(RegisterFrame& frame) { frame.Flags ^= kClobberedFlags; }

inline void ClobberUnkept(RegisterFrame& frame, uint16_t keeps) {
    if (keeps & kKeepsALOnly) {
        frame.AH = kClobberedAH;
    } else if (!(keeps & kKeepsAX)) {
        frame.AX = kClobberedAX;
    }
    if (!(keeps & kKeepsBX)) frame.BX = kClobberedBX;
    if (!(keeps & kKeepsCX)) frame.CX = kClobberedCX;
    if (!(keeps & kKeepsDX)) frame.DX = kClobberedDX;
    if (!(keeps & kKeepsSI)) frame.SI = kClobberedSI;
    if (!(keeps & kKeepsDI)) frame.DI = kClobberedDI;
    if (!(keeps & kKeepsBP)) frame.BP = kClobberedBP;
    if (!(keeps & kKeepsES)) frame.ES = kClobberedES;
    if (!(keeps & kKeepsDS)) frame.DS = kClobberedDS;
    // An operation that keeps every register keeps the flags and the high
    // halves too.
    if (keeps != kKeepsAll) {
        ClobberFlags(frame);
        frame.HighAX = frame.HighBX = frame.HighCX = frame.HighDX = kClobberedHigh;
        frame.HighSI = frame.HighDI = frame.HighBP = kClobberedHigh;
    }
}
