#include "chirrup/int14_fossil_link.h"

#include "common/far_memory.h"

RegisterPack Int14FossilLink::Request(uint16_t ax) const {
    RegisterPack registers{};
    registers.AX = ax;
    registers.DX = port_;
    return registers;
}

void Int14FossilLink::SendText(const Text& text) {
    RegisterPack registers = Request(kFossilWriteBlock);
    FarPtr chars = FarAddressOf(text.Chars);
    registers.CX = text.Length;
    registers.ES = chars.Segment;
    registers.DI = chars.Offset;
    SoftwareInterrupt(0x14, registers);
}

void Int14FossilLink::SendChar(uint8_t c) {
    RegisterPack registers = Request(kFossilTransmit | c);
    SoftwareInterrupt(0x14, registers);
}

uint8_t Int14FossilLink::ReceiveChar() {
    RegisterPack registers = Request(kFossilReceive);
    SoftwareInterrupt(0x14, registers);
    return registers.AL;
}

void Int14FossilLink::ReadBlock(Text& block) {
    RegisterPack registers = Request(kFossilReadBlock);
    FarPtr chars = FarAddressOf(block.Chars);
    registers.CX = sizeof block.Chars;
    registers.ES = chars.Segment;
    registers.DI = chars.Offset;
    SoftwareInterrupt(0x14, registers);
    block.Length = registers.AL;
}

bool Int14FossilLink::CarrierPresent() {
    RegisterPack registers = Request(kFossilStatus);
    SoftwareInterrupt(0x14, registers);
    return (registers.AL & kCarrierDetect) != 0;
}

void Int14FossilLink::Call(RegisterPack& registers) { SoftwareInterrupt(0x14, registers); }
