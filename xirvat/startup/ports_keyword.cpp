/*
 * Finds PORTS=n among the command-line words and turns it into a port count. ReadPortsWord
 * separates a word that is not the keyword (false) from a keyword with a bad value (true, with
 * ports 0), and PortsFromCommandLine skips the first and ends the program on the second.
 */
#include "xirvat/startup/ports_keyword.h"

#include "common/number_conversion.h"
#include "common/port_control_record.h"
#include "dos/runtime.h"
#include "resident/exit_codes.h"

namespace xirvat {

namespace {

constexpr char kKeyword[] = "PORTS=";
constexpr int32_t kFewestPorts = 1;
constexpr uint8_t kKeywordLength = sizeof kKeyword - 1;

bool StartsWithKeyword(const Text& word) {
    if (word.Length < kKeywordLength) return false;
    for (uint8_t i = 0; i < kKeywordLength; ++i) {
        if (word.Chars[i] != kKeyword[i]) return false;
    }
    return true;
}

[[noreturn]] void RefusePorts(const Text& word) {
    WriteChars(word.Chars, word.Length);
    WriteText(": the number of ports must be 1 to 25 - XIRVAT NOT INSTALLED.");
    WriteLineEnd();
    Halt(kExitNoLowerDriver);
}

}  // namespace

bool ReadPortsWord(const Text& word, uint8_t& ports) {
    if (!StartsWithKeyword(word)) return false;
    // The whole value: its low bits would turn 259 into 3.
    int32_t value;
    // The subtraction cannot wrap, because StartsWithKeyword has already refused words shorter
    // than the keyword.
    bool number = ConvertNumber(word.Chars + kKeywordLength, static_cast<uint8_t>(word.Length - kKeywordLength), value);
    // PORTS=25 gives 25, while PORTS=0 and PORTS=26 both give 0.
    ports = number && value >= kFewestPorts && value <= static_cast<int32_t>(kPortCount) ? static_cast<uint8_t>(value) : 0;
    return true;
}

uint8_t PortsFromCommandLine() {
    uint8_t ports = kPortCount;
    for (uint8_t index = 1; index <= ParamCount(); ++index) {
        Text word;
        ParamText(index, word);
        uint8_t given;
        if (!ReadPortsWord(word, given)) continue;
        if (given == 0) RefusePorts(word);
        // A later keyword replaces an earlier one, so PORTS=3 PORTS=8 gives 8.
        ports = given;
    }
    return ports;
}

}  // namespace xirvat
