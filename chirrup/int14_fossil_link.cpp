#include "chirrup/int14_fossil_link.h"

#include "common/far_memory.h"

RegisterFrame Int14FossilLink::Request(uint16_t ax) const {
    RegisterFrame registers{};
    registers.AX = ax;
    registers.DX = port_;
    return registers;
}

void Int14FossilLink::SendText(const Text& text) {
    // A write block takes what fits in the driver's buffer and says how
    // much: the rest follows in further calls, so a caller on a slow line
    // or behind flow control still gets every line.  A driver that takes
    // nothing while the carrier is gone never will: the rest is dropped.
    FarPtr chars = FarAddressOf(text.Chars);
    uint16_t sent = 0;
    while (sent < text.Length) {
        RegisterFrame registers = Request(kFossilWriteBlock);
        registers.CX = static_cast<uint16_t>(text.Length - sent);
        registers.ES = chars.Segment;
        registers.DI = static_cast<uint16_t>(chars.Offset + sent);
        SoftwareInterrupt(0x14, registers);
        uint16_t taken = registers.AX < registers.CX ? registers.AX : registers.CX;
        if (taken == 0 && !CarrierPresent()) return;
        sent = static_cast<uint16_t>(sent + taken);
    }
}

void Int14FossilLink::SendChar(uint8_t c) {
    RegisterFrame registers = Request(kFossilTransmit | c);
    SoftwareInterrupt(0x14, registers);
}

uint8_t Int14FossilLink::ReceiveChar() {
    RegisterFrame registers = Request(kFossilReceive);
    SoftwareInterrupt(0x14, registers);
    return registers.AL;
}

void Int14FossilLink::ReadBlock(Text& block) {
    RegisterFrame registers = Request(kFossilReadBlock);
    FarPtr chars = FarAddressOf(block.Chars);
    registers.CX = sizeof block.Chars;
    registers.ES = chars.Segment;
    registers.DI = chars.Offset;
    SoftwareInterrupt(0x14, registers);
    block.Length = registers.AL;
}

bool Int14FossilLink::CarrierPresent() {
    RegisterFrame registers = Request(kFossilStatus);
    SoftwareInterrupt(0x14, registers);
    return (registers.AL & kCarrierDetect) != 0;
}

void Int14FossilLink::Call(RegisterFrame& registers) { SoftwareInterrupt(0x14, registers); }
