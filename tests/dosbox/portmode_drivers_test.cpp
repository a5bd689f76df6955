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
    const char* Lacks = nullptr;  // a line the output must not hold
    const char* Holds = nullptr;  // a line it must hold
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
        if (cases[i].Holds) {
            EXPECT_NE(result.Commands[i].Output.find(cases[i].Holds), std::string::npos) << cases[i].Line;
        }
        if (cases[i].Lacks) {
            EXPECT_EQ(result.Commands[i].Output.find(cases[i].Lacks), std::string::npos) << cases[i].Line;
        }
    }
}

}  // namespace

TEST(PortMode, OverTavrix) {
    const std::string setRecord = "INT14 AX=55AA BX=0004 DX=0003 SET=ES:BX:" + RecordBytes();
    RunCases("PortMode.Tavrix", {"DIGIFIX", "TAVRIX"},
             {
                 {"PORTMODE 4 SHOW", 0,
                  "Port 4: DigiBoard interface (TAVRIX)\r\nSettings locked: no\r\nData waiting: no\r\nFunctions used: none\r\n"},
                 {"PORTMODE 3 FOSSIL LOCK", 0, "Port 3: FOSSIL interface (TAVRIX)\r\nSettings locked: yes\r\n"},
                 {setRecord, 0, nullptr},
                 {"PORTMODE 3 SHOW", 0,
                  "Port 3: FOSSIL interface (TAVRIX)\r\nSettings locked: yes\r\nData waiting: yes\r\n"
                  "Functions used: 00h 03h 18h FFh\r\n"},
                 // tavrix has no command 02h: the port stays as it is.
                 {"PORTMODE 3 DIGI LOCK", 3, "Port 3: FOSSIL interface (TAVRIX)\r\nPORTMODE: the driver did not switch the port\r\n"},
                 {"PORTMODE 3 DIGI", 0, "Port 3: DigiBoard interface (TAVRIX)\r\n"},
                 {"PORTMODE 3 SHOW", 0,
                  "Port 3: DigiBoard interface (TAVRIX)\r\nSettings locked: yes\r\nData waiting: yes\r\n"
                  "Functions used: 00h 03h 18h FFh\r\n"},
                 {"PORTMODE 3 FOSSIL", 0, "Port 3: FOSSIL interface (TAVRIX)\r\n"},
             });
}

TEST(PortMode, OverXirvat) {
    RunCases("PortMode.Xirvat", {"FOSSFIX", "XIRVAT"},
             {
                 {"PORTMODE 2 SHOW", 0,
                  "Port 2: FOSSIL interface (XIRVAT)\r\nSettings locked: no\r\nData waiting: no\r\nFunctions used: none\r\n"},
                 {"PORTMODE 2 DIGI LOCK", 0, "Port 2: DigiBoard interface (XIRVAT)\r\nSettings locked: yes\r\n"},
                 {"PORTMODE 2 FOSSIL", 0, "Port 2: FOSSIL interface (XIRVAT)\r\n"},
                 {"PORTMODE 2 DIGI", 0, "Port 2: DigiBoard interface (XIRVAT)\r\n"},
                 // Back to FOSSIL, xirvat's pass-through: it has nothing there to lock.
                 {"PORTMODE 2 FOSSIL LOCK", 3,
                  "Port 2: FOSSIL interface (XIRVAT)\r\nSettings locked: no\r\nPORTMODE: the driver did not lock the settings\r\n"},
             });
}

// Boards with channels 8 to 15 only: TAVRIX puts no other port in FOSSIL
// mode, and a FOSSIL call on such a port goes to the DigiBoard driver as
// made.  Showing such a port, or its pass-through, is answered as usual.
TEST(PortMode, OverTavrixOnlyPortsWithAChannel) {
    RunCases("PortMode.Channels", {"DIGIFIX FIRST=8 3:8:D000", "TAVRIX"},
             {
                 {"PORTMODE 0 FOSSIL", 1, "Port 0: no such channel (TAVRIX)\r\n"},
                 {"PORTMODE 7 FOSSIL LOCK", 1, "Port 7: no such channel (TAVRIX)\r\n"},
                 {"PORTMODE 16 FOSSIL", 1, "Port 16: no such channel (TAVRIX)\r\n"},
                 {"PORTMODE 24 FOSSIL", 1, "Port 24: no such channel (TAVRIX)\r\n"},
                 {"PORTMODE 8 FOSSIL", 0, "Port 8: FOSSIL interface (TAVRIX)\r\n"},
                 {"PORTMODE 15 FOSSIL LOCK", 0, "Port 15: FOSSIL interface (TAVRIX)\r\nSettings locked: yes\r\n"},
                 {"PORTMODE 0 DIGI", 0, "Port 0: DigiBoard interface (TAVRIX)\r\n"},
                 {"PORTMODE 0 SHOW", 0,
                  "Port 0: DigiBoard interface (TAVRIX)\r\nSettings locked: no\r\nData waiting: no\r\n"
                  "Functions used: none\r\n"},
                 // Not TAVRIX's FOSSIL initialisation, which answers 1954h.
                 {"INT14 AX=0400 DX=0000", 0, nullptr, "AX=1954\r\n"},
                 {"INT14 AX=0400 DX=0008", 0, nullptr, nullptr, "AX=1954\r\n"},
             });
}

// XIRVAT over TAVRIX: once XIRVAT is loaded, only XIRVAT's ports are
// reached, and the replies say so.
TEST(PortMode, OverAStackOnlyTheTopDriverIsReached) {
    RunCases("PortMode.Stack", {"DIGIFIX", "TAVRIX"},
             {
                 {"PORTMODE 0 FOSSIL", 0, "Port 0: FOSSIL interface (TAVRIX)\r\n"},
                 {"XIRVAT", 0, nullptr},
                 {"PORTMODE 2 FOSSIL", 0, "Port 2: FOSSIL interface (XIRVAT)\r\n"},
                 {"PORTMODE 0 SHOW", 0,
                  "Port 0: FOSSIL interface (XIRVAT)\r\nSettings locked: no\r\nData waiting: no\r\n"
                  "Functions used: none\r\n"},
                 {"PORTMODE 2 DIGI", 0, "Port 2: DigiBoard interface (XIRVAT)\r\n"},
             });
}
