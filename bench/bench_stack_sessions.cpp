// The traffic under which the private request stacks' deepest use is
// measured: every function a driver translates, once each, with the
// waits, flushes and nested calls that take a request deepest.
#include <string>

#include "bench/bench_plan.h"

namespace {

std::vector<std::string> Calls(const std::vector<std::string>& registerSets) {
    std::vector<std::string> lines;
    for (const std::string& set : registerSets) lines.push_back("INT14 " + set);
    return lines;
}

StackSession Tavrix() {
    StackSession s;
    s.Title = "tavrix over DIGIFIX, port 0 in FOSSIL mode";
    s.Driver = "tavrix";
    s.Programs = {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com", "int14.com"};
    s.Before = {"DIGIFIX", "TAVRIX", "PORTMODE 0 FOSSIL"};
    s.Traffic = {"FIXCTL FEED 0 ABCDEFGH"};
    // 00h to 1Bh, 7Eh, 7Fh and one without a handler; 0Fh with no flow
    // control, so that nothing holds the later output back.
    for (const std::string& line :
         Calls({"AX=00E3", "AX=0141", "AX=0200", "AX=0300", "AX=0400", "AX=0500", "AX=0601", "AX=0600", "AX=0700",
                "AX=0800", "AX=0900", "AX=0A00", "AX=0B41", "AX=0C00", "AX=0D00", "AX=0E00", "AX=0F00", "AX=1000",
                "AX=1100", "AX=1200", "AX=1300", "AX=1400", "AX=1500", "AX=1600", "AX=1700",
                "AX=1800 CX=0004 DI=BUF", "AX=1900 CX=0004 DI=BUF BUF=abcd", "AX=1A01", "AX=1A00",
                "AX=1B00 CX=0013", "AX=7E00", "AX=7F00", "AX=2000"})) {
        s.Traffic.push_back(line);
    }
    // Nested: a 1Bh (CX = 0: nothing written) from inside the fixture while
    // an outer 1Bh waits in its 12h call; a look-ahead inside an 0Ch that
    // finds characters (0Ah above discarded the first ones).
    s.Traffic.push_back("FIXCTL NEST $12 $1B00 0 0 0");
    s.Traffic.push_back("INT14 AX=1B00 CX=0013");
    s.Traffic.push_back("FIXCTL FEED 0 XYZ");
    s.Traffic.push_back("FIXCTL NEST $14 $0C00 0 0 0");
    s.Traffic.push_back("INT14 AX=0C00");
    return s;
}

StackSession Xirvat() {
    StackSession s;
    s.Title = "xirvat over FOSSFIX, port 0 in DigiBoard mode";
    s.Driver = "xirvat";
    s.Programs = {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com", "int14.com", "bench.com", "digisend.com"};
    s.Before = {"FOSSFIX", "XIRVAT", "PORTMODE 0 DIGI"};
    s.Traffic = {"FIXCTL FEED 0 ABCDEFGH"};
    // Every DigiBoard-style function and one without a handler: 04h even
    // parity, 8 bits, 9600; 05h raising DTR and reading the bits; 07h a
    // break, which waits for the clock.
    for (const std::string& line :
         Calls({"AX=0000", "AX=0141", "AX=0200", "AX=0300", "AX=0400 BX=0200 CX=0307", "AX=0501 BX=0001",
                "AX=0500", "AX=0600", "AX=0700", "AX=0800", "AX=0900", "AX=0A00", "AX=0C00", "AX=0D00",
                "AX=1000", "AX=1100", "AX=1200", "AX=1E00", "AX=0E00"})) {
        s.Traffic.push_back(line);
    }
    // A full block held, flushed by the next request.
    s.Traffic.push_back("BENCH hold 241 $0141 0 0 0 > NUL");
    s.Traffic.push_back("INT14 AX=0300");
    // Held characters sent by the control call that takes the port out of
    // DigiBoard mode: the control call's own level lies under that flush.
    s.Traffic.push_back("ECHO ABCDE> HELD.TXT");
    s.Traffic.push_back("DIGISEND 0 HELD.TXT 0 SWITCH");
    s.Traffic.push_back("PORTMODE 0 DIGI");
    // Nested: a look-ahead from inside the flush that data waiting brings,
    // and a status call from inside a receive.
    s.Traffic.push_back("FIXCTL FEED 0 IJKL");
    s.Traffic.push_back("INT14 AX=0300");
    s.Traffic.push_back("FIXCTL NEST $19 $0800 0 0 0");
    s.Traffic.push_back("INT14 AX=0300");
    s.Traffic.push_back("FIXCTL NEST $02 $0300 0 0 0");
    s.Traffic.push_back("INT14 AX=0200");
    return s;
}

}  // namespace

const std::vector<StackSession>& StackSessions() {
    static const std::vector<StackSession> sessions = {Tavrix(), Xirvat()};
    return sessions;
}
