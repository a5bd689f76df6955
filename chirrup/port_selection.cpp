#include "chirrup/port_selection.h"

#include "chirrup/environment.h"
#include "chirrup/int14_fossil_link.h"
#include "common/software_interrupt.h"
#include "chirrup/text_routines.h"
#include "dos/runtime.h"

namespace {

void ConsoleWriteTextOf(const Text& text) { ConsoleWriteChars(text.Chars, text.Length); }

void ConsoleWriteNumber(uint16_t value) {
    Text digits;
    NumberToText(value, digits);
    ConsoleWriteTextOf(digits);
}

}  // namespace

void FatalHalt(const Text& message) {
    ConsoleWriteText("HALTED! - ");
    ConsoleWriteTextOf(message);
    ConsoleWriteText("\r\n");
    WaitMilliseconds(5000);
    Halt(1);
}

void FatalHalt(const char* message) {
    Text text;
    text.Append(message);
    FatalHalt(text);
}

uint16_t SelectFossilPort() {
    Text portText;
    const char* failure;
    if (ParamCount() >= 1) {
        ParamText(1, portText);
        failure = "Invalid port number specified on command line";
    } else {
        Text name;
        name.Append("WCPORTID");
        GetEnvValue(name, portText);
        failure = "Invalid port number from WCPORTID";
    }
    uint16_t wildcatPort;
    if (!ParseNumber(portText, wildcatPort)) FatalHalt(failure);
    return static_cast<uint16_t>(wildcatPort - 1);
}

void RequireFossilDriver() {
    // Only the handler's bytes are read: a call on INT 14h could reach
    // anything, the BIOS serial services included.
    FarPtr entry = FarReadPointer(FarPtr{0x14 * 4, 0});
    if (FarReadWord(FarAdvance(entry, 6)) != 0x1954) FatalHalt("No FOSSIL driver found on INT 14h");
}

void AnnounceFossilPort(uint16_t fossilPort) {
    ConsoleWriteText("Using Fossil Port# ");
    ConsoleWriteNumber(fossilPort);
    ConsoleWriteText("  (Wildcat port #");
    ConsoleWriteNumber(static_cast<uint16_t>(fossilPort + 1));
    ConsoleWriteText(")\r\n");
}

void RequirePortServed(uint16_t fossilPort) {
    RegisterFrame registers{};
    registers.AX = kFossilActivate;
    registers.DX = fossilPort;
    SoftwareInterrupt(0x14, registers);
    if (registers.AX == kFossilActive) return;
    Text message, number;
    message.Append("Port ");
    NumberToText(static_cast<uint16_t>(fossilPort + 1), number);
    message.Append(number);
    message.Append(" is not served by a FOSSIL driver");
    FatalHalt(message);
}
