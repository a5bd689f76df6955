// PORTMODE against the two drivers it serves: the switches it reports,
// the exit code when a driver does not carry a command out, and the
// record it shows, whose bytes are set here through the address the
// driver hands out, as any program may.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct Case {
    std::string Line;
    int ExitCode;
    const char* Output;  // null: not compared
};

// A record in FOSSIL mode, functions 00h, 03h, 18h and FFh used,
// settings locked, data waiting.
std::string RecordBytes() {
    std::string hex = "01" "09" "0000" "01";
    for (int i = 5; i < 32; ++i) hex += "00";
    return hex + "80" "01" "FF";
}

void RunCases(const std::string& name, const std::vector<std::string>& setUp, const std::vector<Case>& cases) {
    DosBoxRun run(name);
    for (const char* program : {"portmode.com", "int14.com", "digifix.com", "fossfix.com", "tavrix.com", "xirvat.com"}) {
        run.AddProgram(program);
    }
    for (const std::string& line : setUp) run.Command(line + " > NUL", false);
    for (const Case& c : cases) run.Command(c.Line);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(result.Commands[i].ErrorLevel, cases[i].ExitCode) << cases[i].Line;
        if (cases[i].Output) {
            EXPECT_EQ(result.Commands[i].Output, cases[i].Output) << cases[i].Line;
        }
    }
}

}  // namespace

TEST(PortMode, OverTavrix) {
    const std::string setRecord = "INT14 AX=55AA BX=0004 DX=0003 SET=ES:BX:" + RecordBytes();
    RunCases("PortMode.Tavrix", {"DIGIFIX", "TAVRIX"},
             {
                 {"PORTMODE 4 SHOW", 0,
                  "Port 4: DigiBoard interface\r\nSettings locked: no\r\nData waiting: no\r\nFunctions used: none\r\n"},
                 {"PORTMODE 3 FOSSIL LOCK", 0, "Port 3: FOSSIL interface\r\nSettings locked: yes\r\n"},
                 {setRecord, 0, nullptr},
                 {"PORTMODE 3 SHOW", 0,
                  "Port 3: FOSSIL interface\r\nSettings locked: yes\r\nData waiting: yes\r\n"
                  "Functions used: 00h 03h 18h FFh\r\n"},
                 // tavrix has no command 02h: the port stays as it is.
                 {"PORTMODE 3 DIGI LOCK", 3, "Port 3: FOSSIL interface\r\nPORTMODE: the driver did not switch the port\r\n"},
                 {"PORTMODE 3 DIGI", 0, "Port 3: DigiBoard interface\r\n"},
                 {"PORTMODE 3 SHOW", 0,
                  "Port 3: DigiBoard interface\r\nSettings locked: yes\r\nData waiting: yes\r\n"
                  "Functions used: 00h 03h 18h FFh\r\n"},
                 {"PORTMODE 3 FOSSIL", 0, "Port 3: FOSSIL interface\r\n"},
             });
}

TEST(PortMode, OverXirvat) {
    RunCases("PortMode.Xirvat", {"FOSSFIX", "XIRVAT"},
             {
                 {"PORTMODE 2 SHOW", 0,
                  "Port 2: FOSSIL interface\r\nSettings locked: no\r\nData waiting: no\r\nFunctions used: none\r\n"},
                 {"PORTMODE 2 DIGI LOCK", 0, "Port 2: DigiBoard interface\r\nSettings locked: yes\r\n"},
                 {"PORTMODE 2 FOSSIL", 0, "Port 2: FOSSIL interface\r\n"},
                 {"PORTMODE 2 DIGI", 0, "Port 2: DigiBoard interface\r\n"},
                 // Back to FOSSIL, xirvat's pass-through: it has nothing there to lock.
                 {"PORTMODE 2 FOSSIL LOCK", 3,
                  "Port 2: FOSSIL interface\r\nSettings locked: no\r\nPORTMODE: the driver did not lock the settings\r\n"},
             });
}
