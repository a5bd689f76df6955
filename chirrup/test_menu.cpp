#include "chirrup/test_menu.h"

#include "chirrup/text_routines.h"
#include "dos/runtime.h"

namespace {

constexpr uint8_t kBlank = 0x20;

const char* const kMenu[] = {
    "\r\nFossil Test Program:\r\n",
    "  1. Echo back test\r\n",
    "  2. Block Output Test\r\n",
    "  3. Block Input Test\r\n",
    "  4. Get current line status\r\n",
    "  5. Drop DTR test (this will hang you up)\r\n",
    "  Q. Quit Chirrup\r\n",
};

}  // namespace

void TestMenu::SendText(const Text& text) {
    ConsoleWriteChars(text.Chars, text.Length);
    link_.SendText(text);
}

void TestMenu::SendText(const char* zeroTerminated) {
    Text text;
    text.Append(zeroTerminated);
    SendText(text);
}

void TestMenu::SendChar(uint8_t c) {
    ConsoleWriteChar(static_cast<char>(c));
    link_.SendChar(c);
}

void TestMenu::Run() {
    uint8_t key = kBlank;
    while (key != 'Q') {
        SendMenu();
        key = UpCaseChar(ReadChoice());
        RunChoice(key);
        if (!link_.CarrierPresent()) key = 'Q';
    }
}

void TestMenu::SendMenu() {
    for (const char* line : kMenu) SendText(line);
}

uint8_t TestMenu::ReadChoice() {
    // Blanks and control characters are line noise while a caller is on
    // line; without a carrier (a direct line) whatever came is the choice.
    for (;;) {
        uint8_t key = link_.ReceiveChar();
        if (!link_.CarrierPresent() || key > kBlank) return key;
    }
}

void TestMenu::RunChoice(uint8_t key) {
    switch (key) {
        case '!': SendNotice(); break;
        case '1': EchoTest(); break;
        case '2': BlockOutputTest(); break;
        case '3': BlockInputTest(); break;
        case '4': LineStatusTest(); break;
        case '5': DropDtrTest(); break;
        default: break;  // Q, and anything the menu does not offer
    }
}

void TestMenu::CallWithTestRegisters(uint16_t ax) {
    // Only AX and DX are set: the rest goes in as the previous call left it.
    testRegisters_.AX = ax;
    testRegisters_.DX = port_;
    link_.Call(testRegisters_);
}
