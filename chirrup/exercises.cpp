// The tests the caller picks from the menu.
#include "chirrup/int14_fossil_link.h"
#include "chirrup/test_menu.h"
#include "chirrup/text_routines.h"
#include "common/hex_word.h"
#include "dos/runtime.h"

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint16_t kBlockOutputLines = 100;

void AppendNumber(Text& text, int32_t value) {
    Text digits;
    NumberToText(value, digits);
    text.Append(digits);
}

void AppendRegister(Text& text, const char* name, uint16_t value) {
    char digits[4];
    HexWord(value, digits);
    text.Append(name);
    for (char digit : digits) text.Append(digit);
}

}  // namespace

const char kMakerNotice[] = "Copyright (c) the Tavrix developers";

void TestMenu::SendNotice() {
    SendText("CHIRRUP is part of the Tavrix system\r\n");
    SendText(kMakerNotice);
}

void TestMenu::EchoTest() {
    SendText("This test should echo keystrokes until you press ESC\r\n");
    for (;;) {
        uint8_t reply = link_.ReceiveChar();
        SendChar(reply);
        if (reply == kEscape || !link_.CarrierPresent()) return;
    }
}

void TestMenu::BlockOutputTest() {
    SendText("This tests the output block functions and current handshaking\r\n");
    for (uint16_t line = 1; line <= kBlockOutputLines; ++line) {
        Text text;
        text.Append("TestBlock output line #");
        AppendNumber(text, line);
        text.Append("\r\n");
        SendText(text);
    }
    WaitMilliseconds(1000);
    SendText("Test complete, press a key\r\n");
    link_.ReceiveChar();
}

void TestMenu::BlockInputTest() {
    SendText("Block Input Test.  For this test, we will delay about 10 seconds\r\n");
    SendText("All data typed during this time should buffer up and be displayed\r\n");
    SendText("at the end of the test\r\n");
    SendText("Test Starting - NOW! (type a few characters - they won't echo)");
    // The driver keeps receiving meanwhile; the read takes what it holds.
    WaitMilliseconds(10000);
    link_.ReadBlock(inputBlock_);
    SendText("\r\nTest Complete.  The following was received\r\n");
    for (uint8_t i = 0; i < inputBlock_.Length; ++i) {
        uint8_t c = static_cast<uint8_t>(inputBlock_.Chars[i]);
        if (c < kFirstPrintable) {
            SendChar('^');
            SendChar(static_cast<uint8_t>(c + 0x40));
        } else {
            SendChar(c);
        }
    }
    Text total;
    total.Append("\r\nTotal of ");
    AppendNumber(total, inputBlock_.Length);
    total.Append("character(s)\r\n");
    SendText(total);
}

void TestMenu::LineStatusTest() {
    SendText("Get Line Status:\r\n");
    CallWithTestRegisters(kFossilStatus);
    DumpRegisters("Status: ", testRegisters_);
}

void TestMenu::DropDtrTest() {
    SendText("Drop DTR test:\r\n");
    SendText(" This will hang you up, are you sure? ");
    uint8_t reply = link_.ReceiveChar();
    if (UpCaseChar(reply) != 'Y') {
        SendText("\r\nDidn't think you wanted to do that\r\n");
        return;
    }
    CallWithTestRegisters(kFossilLowerDtr);
    WaitMilliseconds(500);
    CallWithTestRegisters(kFossilRaiseDtr);
}

void TestMenu::DumpRegisters(const char* label, const RegisterFrame& registers) {
    Text line;
    line.Append(label);
    PadRight(line, ' ', 16);
    AppendRegister(line, "ax=", registers.AX);
    AppendRegister(line, " bx=", registers.BX);
    AppendRegister(line, " cx=", registers.CX);
    AppendRegister(line, " dx=", registers.DX);
    AppendRegister(line, " ds=", registers.DS);
    AppendRegister(line, " es=", registers.ES);
    AppendRegister(line, " si=", registers.SI);
    line.Append("\r\n");
    SendText(line);
}
