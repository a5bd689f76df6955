// PORTMODE: switches a port of the resident driver between its two
// interfaces, or shows the port's record.
//
//   PORTMODE port FOSSIL [LOCK]   the port's callers get the FOSSIL interface
//   PORTMODE port DIGI [LOCK]     the port's callers get the DigiBoard interface
//   PORTMODE port SHOW            show the port's record, change nothing
//   PORTMODE port INIT            the FOSSIL driver initialises the port
//                                 (FOSSIL 04h): some drivers answer their
//                                 information call, which XIRVAT needs at
//                                 start, only once a port is initialised
//
// Port 0 to 24 (decimal, or $ and hex).  LOCK also locks the settings of
// the interface that the driver translates to.  Every reply names the
// driver that gave it: only the one on top of INT 14h is reached.
// Exit codes: 0 done, 1 bad command line or port, or a port the driver
// has no channel for, 2 no driver answers, 3 the driver answered but left
// the port otherwise than asked.
#include "common/driver_layout.h"
#include "common/installed_copy.h"
#include "common/number_conversion.h"
#include "common/port_control_record.h"
#include "common/far_memory.h"
#include "common/software_interrupt.h"
#include "dos/help_switch.h"
#include "dos/program.h"
#include "dos/runtime.h"

namespace {

// The command byte (BL) of the control call.
constexpr uint8_t kDigiBoardInterface = 0x00;
constexpr uint8_t kFossilInterface = 0x01;
constexpr uint8_t kDigiBoardLocked = 0x02;
constexpr uint8_t kFossilLocked = 0x03;
constexpr uint8_t kNoChange = 0x04;

constexpr uint8_t kExitBadCommandLine = 1;
constexpr uint8_t kExitNoDriver = 2;
constexpr uint8_t kExitNotAsAsked = 3;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsWord(const Text& text, const char* word) {
    uint8_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.Length || Upper(text.Chars[i]) != word[i]) return false;
    }
    return i == text.Length;
}

const char kUsage[] = "Usage: PORTMODE port FOSSIL|DIGI [LOCK]   or   PORTMODE port SHOW|INIT";

const char* const kHelp[] = {
    kUsage,
    "  Switches a port (0 to 24) of the resident TAVRIX or XIRVAT to the",
    "  FOSSIL or the DigiBoard interface; LOCK also locks its settings.",
    "  SHOW shows the port's record and changes nothing; INIT has the",
    "  FOSSIL driver initialise the port (FOSSIL 04h).",
    "Exit codes: 0 done, 1 bad command line, no such port or channel, or",
    "  no output area, 2 no driver answers, 3 the driver did not switch",
    "  or lock the port as asked, 8 not enough memory, 9 needs an 80386",
    "  or later processor",
    "Example: PORTMODE 0 FOSSIL",
};

[[noreturn]] void Usage() {
    WriteText(kUsage);
    WriteLineEnd();
    Halt(kExitBadCommandLine);
}

void WriteHexByte(uint8_t value) {
    const char digits[] = "0123456789ABCDEF";
    WriteChar(digits[value >> 4]);
    WriteChar(digits[value & 0x0F]);
}

void WriteYesNo(const char* label, bool yes) {
    WriteText(label);
    WriteText(yes ? "yes" : "no");
    WriteLineEnd();
}

// " (TAVRIX)": the name the driver keeps, in capitals.
void WriteDriverName(const char* name) {
    if (!name) {
        WriteText(" (unknown driver)");
        return;
    }
    WriteText(" (");
    for (uint8_t i = 0; name[i]; ++i) WriteChar(Upper(name[i]));
    WriteChar(')');
}

void WritePortReply(uint16_t port, const char* reply, const char* driver) {
    WriteText("Port ");
    WriteDecimal(port);
    WriteText(reply);
    WriteDriverName(driver);
    WriteLineEnd();
}

// FOSSIL 04h on the port, without the ^C flag; a FOSSIL driver answers 1954h.
[[noreturn]] void InitialisePort(uint16_t port) {
    RegisterFrame call{};
    call.AX = 0x0400;
    call.DX = port;
    SoftwareInterrupt(0x14, call);
    if (call.AX != 0x1954) {
        WriteText("PORTMODE: no FOSSIL driver answers the initialisation on INT 14h");
        WriteLineEnd();
        Halt(kExitNoDriver);
    }
    WriteText("Port ");
    WriteDecimal(port);
    WriteText(": initialised by the FOSSIL driver");
    WriteLineEnd();
    Halt(0);
}

void WriteMode(uint16_t port, const PortControlRecord& record, const char* driver) {
    WritePortReply(port, record.FossilMode != 0 ? ": FOSSIL interface" : ": DigiBoard interface", driver);
}

void WriteRecord(uint16_t port, const PortControlRecord& record, const char* driver) {
    WriteMode(port, record, driver);
    WriteYesNo("Settings locked: ", record.SettingsLocked != 0);
    WriteYesNo("Data waiting: ", record.DataWaiting != 0);
    WriteText("Functions used:");
    bool any = false;
    for (uint16_t function = 0; function < 256; ++function) {
        if (record.FunctionsUsed[function / 8] & (1u << (function % 8))) {
            WriteChar(' ');
            WriteHexByte(static_cast<uint8_t>(function));
            WriteChar('h');
            any = true;
        }
    }
    if (!any) WriteText(" none");
    WriteLineEnd();
}

}  // namespace

extern "C" void ProgramMain() {
    AnswerHelpSwitch(kHelp);
    Text portText, command, lock;
    ParamText(1, portText);
    ParamText(2, command);
    ParamText(3, lock);
    uint8_t count = ParamCount();
    if (count < 2 || count > 3) Usage();
    // The whole value: its low 16 bits would turn 65536 into port 0.
    int32_t number;
    if (!ConvertNumber(portText.Chars, portText.Length, number)) Usage();
    if (number < 0 || number > static_cast<int32_t>(kHighestPort)) {
        WriteText("PORTMODE: no port ");
        WriteChars(portText.Chars, portText.Length);
        WriteText(": ports are 0 to 24");
        WriteLineEnd();
        Halt(kExitBadCommandLine);
    }
    uint16_t port = static_cast<uint16_t>(number);
    bool locked = count == 3;
    if (locked && !IsWord(lock, "LOCK")) Usage();
    uint8_t bl;
    if (IsWord(command, "FOSSIL")) {
        bl = locked ? kFossilLocked : kFossilInterface;
    } else if (IsWord(command, "DIGI")) {
        bl = locked ? kDigiBoardLocked : kDigiBoardInterface;
    } else if (IsWord(command, "SHOW") && !locked) {
        bl = kNoChange;
    } else if (IsWord(command, "INIT") && !locked) {
        InitialisePort(port);
    } else {
        Usage();
    }

    RegisterFrame call{};
    call.AX = kControlCallAX;
    call.BL = bl;
    call.DX = port;
    SoftwareInterrupt(0x14, call);
    if (call.AX == kControlCallRefusedAX) {
        // Only a driver of this project refuses a port PORTMODE accepts:
        // TAVRIX, for a port without a channel on its boards; XIRVAT, for
        // DIGI on a port that PORTS=n gave no output area.  Which n the
        // user wants is theirs to say: any above the port will do.
        FarPtr state;
        if (DriverStateAtEntry(FarReadPointer(FarPtr{0x14 * 4, 0}), state)) {
            const char* driver = DriverNameAtState(state);
            WritePortReply(port, driver == kXirvatName ? ": no output area: load XIRVAT with PORTS=..." : ": no such channel",
                           driver);
            Halt(kExitBadCommandLine);
        }
    }
    if (call.AX != kControlCallReplyAX) {
        WriteText("PORTMODE: no driver answers the port-mode call on INT 14h");
        WriteLineEnd();
        Halt(kExitNoDriver);
    }
    PortControlRecord record;
    FarCopyIn(&record, FarPtr{call.BX, call.ES}, sizeof record);
    // Port 0's record opens the driver's state.
    const char* driver = DriverNameAtState(FarPtr{static_cast<uint16_t>(call.BX - port * sizeof record), call.ES});
    if (bl == kNoChange) {
        WriteRecord(port, record, driver);
        return;
    }
    WriteMode(port, record, driver);
    if ((record.FossilMode != 0) != (bl == kFossilInterface || bl == kFossilLocked)) {
        WriteText("PORTMODE: the driver did not switch the port");
        WriteLineEnd();
        Halt(kExitNotAsAsked);
    }
    if (locked) {
        WriteYesNo("Settings locked: ", record.SettingsLocked != 0);
        if (record.SettingsLocked == 0) {
            WriteText("PORTMODE: the driver did not lock the settings");
            WriteLineEnd();
            Halt(kExitNotAsAsked);
        }
    }
}
