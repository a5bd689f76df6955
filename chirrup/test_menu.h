#pragma once
#include <stdint.h>

#include "chirrup/fossil_link.h"
#include "common/software_interrupt.h"
#include "common/text.h"

// The dialogue with the caller on the FOSSIL port: the menu, the five
// tests and the notice.  Everything sent also appears on the local console,
// written there before the driver is called.  The local keyboard is never
// read; the dialogue ends when the caller picks Q or the carrier is gone.
class TestMenu {
public:
    TestMenu(FossilLink& link, uint16_t fossilPort) : link_(link), port_(fossilPort) {}

    void Run();

    // The record of the status and DTR calls, kept from one call to the
    // next for the whole run.
    const RegisterFrame& TestRegisters() const { return testRegisters_; }

private:
    void SendText(const Text& text);
    void SendText(const char* zeroTerminated);
    void SendChar(uint8_t c);

    void SendMenu();
    uint8_t ReadChoice();
    void RunChoice(uint8_t key);

    void SendNotice();
    void EchoTest();
    void BlockOutputTest();
    void BlockInputTest();
    void LineStatusTest();
    void DropDtrTest();
    void DumpRegisters(const char* label, const RegisterFrame& registers);
    void CallWithTestRegisters(uint16_t ax);

    FossilLink& link_;
    uint16_t port_;
    RegisterFrame testRegisters_{};
    Text inputBlock_;
};

// The notice line sent for "!", without a line end of its own.
extern const char kMakerNotice[];
