#pragma once
#include <stdint.h>

#include "chirrup/fossil_link.h"

// The FOSSIL calls as INT 14h with the port in DX.  Each call starts from a
// fresh register record with only the registers it needs set; the texts
// are handed to the driver where they lie, through ES:DI.
class Int14FossilLink final : public FossilLink {
public:
    explicit Int14FossilLink(uint16_t fossilPort) : port_(fossilPort) {}

    void SendText(const Text& text) override;
    void SendChar(uint8_t c) override;
    uint8_t ReceiveChar() override;
    void ReadBlock(Text& block) override;
    bool CarrierPresent() override;
    void Call(RegisterFrame& registers) override;

private:
    RegisterFrame Request(uint16_t ax) const;

    uint16_t port_;
};

constexpr uint16_t kFossilTransmit = 0x0100;    // AL: the character
constexpr uint16_t kFossilReceive = 0x0200;
constexpr uint16_t kFossilStatus = 0x0300;
constexpr uint16_t kFossilActivate = 0x0400;    // answers kFossilActive in AX
constexpr uint16_t kFossilActive = 0x1954;
constexpr uint16_t kFossilLowerDtr = 0x0600;
constexpr uint16_t kFossilRaiseDtr = 0x0601;
constexpr uint16_t kFossilReadBlock = 0x1800;   // CX bytes into ES:DI
constexpr uint16_t kFossilWriteBlock = 0x1900;  // CX bytes from ES:DI
constexpr uint8_t kCarrierDetect = 0x80;        // in AL of the status reply
