#pragma once
#include <stdint.h>

#include "common/software_interrupt.h"
#include "common/text.h"

// The FOSSIL calls the test menu makes on its one port.  In DOS each is an
// INT 14h; host tests answer them with a scripted caller.  None of them
// touches the local console: the menu mirrors what it sends itself.
class FossilLink {
public:
    virtual void SendText(const Text& text) = 0;     // write block, again for what was not taken
    virtual void SendChar(uint8_t c) = 0;            // transmit with wait
    virtual uint8_t ReceiveChar() = 0;               // receive with wait
    virtual void ReadBlock(Text& block) = 0;         // what has arrived, at most 255 bytes
    virtual bool CarrierPresent() = 0;               // carrier detect in the line status
    virtual void Call(RegisterFrame& registers) = 0;  // a call as the registers stand, DX included

protected:
    ~FossilLink() = default;
};
