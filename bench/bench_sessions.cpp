// The benchmark's sessions and the targets their rows are held to.
//
// A translated function is compared with the lower calls it makes, each
// issued by BENCH straight to the same lower driver in the same session,
// with the registers the driver passes (read once off DIGIFIX's FIXCTL LOG
// with tavrix in FOSSIL mode; FASTLOW's fixed answers give the registers
// over it).  The targets: the calls of every character, which the entry
// serves on its own routes: in tavrix, 01h and 03h add at most 30
// instructions to the DigiBoard call, 02h with a character waiting at most
// 40; in xirvat, 01h holding a character costs at most 36 in all, 1,000
// characters at most 0.30 of as many FOSSIL 01h calls, flushes included,
// and 03h adds at most 45 to its FOSSIL 03h; a pass-through adds at most
// 13.  Every other row may add at most 2 to its figure before the routes.
// Over FASTLOW, whose 01h is ten instructions, no batching can bring 1,000
// characters under 0.30 of it: that row has no target.  Every row also
// keeps the figure it had at the last accepted measurement as a limit, in
// its own terms (added instructions, not the fixtures' own cost, which may
// change).
#include <string>

#include "bench/bench_plan.h"

Step Run(const std::string& line) { return Step{line, ""}; }

Step Count(const std::string& label, const std::string& registers, int calls) {
    return Step{"BENCH " + label + " " + std::to_string(calls) + " " + registers, label};
}

namespace {

constexpr double kRoutedMost = 30.0;         // tavrix 01h and 03h
constexpr double kRoutedReceiveMost = 40.0;  // tavrix 02h
constexpr double kPassThroughMost = 13.0;
constexpr double kXirvatStatusMost = 45.0;
constexpr double kHoldMost = 36.0;
constexpr double kPerCharacterRatio = 0.30;
// The rows no route serves: their figure before the routes, plus the test
// of the routes.
double NoWorseThan(double before) { return before + 2.0; }

// Input for the receive rows: one character for each measured call (and
// one for a call that sets the state up), so that the fixture's receive
// never waits and nothing is left waiting after the row.
const std::string kFeed200(200, 'x');
const std::string kFeed201(201, 'x');

// A simulated driver logs its first calls only (DIGIFIX 128, FOSSFIX 400)
// and keeps what it sends until its pool is full, the fed input in the
// same pool.  Before input is fed, the pool is emptied and the log filled
// again on port 1, which the rows leave alone.
std::vector<Step> Feed(const std::string& file, int logCalls) {
    return {Run("FIXCTL CLEAR"), Run("BENCH warmup " + std::to_string(logCalls) + " $0300 0 0 1"),
            Run("FIXCTL FEEDFILE 0 " + file)};
}

// xirvat: sends what port 0 holds (the 42nd status poll in a row meets the
// idle rule) and clears its data-waiting flag (10h), so the next row starts
// with nothing held and no flush due.
std::vector<Step> FlushXirvat() { return {Run("BENCH flush 42 $0300 0 0 0"), Run("BENCH flush 1 $1000 0 0 0")}; }

template <class... Parts>
std::vector<Step> Steps(Parts... parts) {
    std::vector<Step> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

Session TavrixOverDigifix() {
    Session s;
    s.Title = "tavrix over DIGIFIX";
    s.Programs = {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com"};
    s.Files = {{"FEED200.TXT", kFeed200}};
    s.Steps = Steps(
        std::vector<Step>{Run("DIGIFIX"),
                          // Port 0's line takes every character before each call, so
                          // sending never meets a full buffer.
                          Run("FIXCTL OPTION 0 2 65535"),
                          // Fill the log: none of the measured calls is logged.
                          Run("BENCH warmup 200 $0300 0 0 0"),
                          // DigiBoard calls made directly.
                          Count("D03", "$0300 0 0 0"), Count("D01", "$0141 0 0 0"), Count("D0C", "$0C00 0 0 0"),
                          Count("D19", "$1900 0 $0040 0"),
                          // 1Bh's first lower call as well.
                          Count("D1B", "$1B00 0 $0013 0"),
                          // The lower calls of the translated functions, with the
                          // registers tavrix passes: 0Ch with nothing waiting asks
                          // for the receive count only; 18h gives the count call
                          // BX = DI and reads the CX = 0 characters waiting; 19h
                          // is operation 0Eh with BX = DI; 1Bh's calls follow one
                          // another with what the previous one left in BX and CX.
                          Count("L0A", "$0A00 0 0 0"), Count("L0A18", "$0A00 BUF $0040 0"),
                          Count("L0F", "$0F00 BUF 0 0"), Count("L0E", "$0E00 BUF $0040 0"),
                          Count("L12", "$1200 $0100 $0013 0"), Count("L1B01", "$1B01 $0100 $0013 0"),
                          Count("L0A1B", "$0A00 $0100 $0013 0"), Count("L0C", "$0C00 $0100 $0013 0")},
        Feed("FEED200.TXT", 200),
        std::vector<Step>{Count("L02", "$0200 0 0 0"), Run("TAVRIX"), Count("P03", "$0300 0 0 0"),
                          Count("P01", "$0141 0 0 0"), Count("P0C", "$0C00 0 0 0"), Count("P19", "$1900 0 $0040 0"),
                          Count("P1B", "$1B00 0 $0013 0"), Run("MEMBLKS TAVRIX > TAVRIX.MEM"),
                          Run("PORTMODE 0 FOSSIL"), Count("F03", "$0300 0 0 0"), Count("F01", "$0141 0 0 0"),
                          Count("F0C", "$0C00 0 0 0"), Count("F19", "$1900 0 $0040 0"),
                          Count("F1B", "$1B00 0 $0013 0"), Count("F18", "$1800 0 $0040 0")},
        Feed("FEED200.TXT", 200), std::vector<Step>{Count("F02", "$0200 0 0 0")});
    s.Checks = {
        {"03h status, pass-through", "the same call", {"D03"}, "P03", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character, pass-through", "the same call", {"D01"}, "P01", Limit::Added, kPassThroughMost, 13.0},
        {"0Ch, pass-through", "the same call", {"D0C"}, "P0C", Limit::Added, kPassThroughMost, 13.0},
        {"19h, pass-through", "the same call", {"D19"}, "P19", Limit::Added, kPassThroughMost, 13.0},
        {"1Bh, pass-through", "the same call", {"D1B"}, "P1B", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character", "01h", {"D01"}, "F01", Limit::Added, kRoutedMost, 18.0},
        {"02h receive, a character waiting", "02h", {"L02"}, "F02", Limit::Added, kRoutedReceiveMost, 34.0},
        {"03h status", "03h", {"D03"}, "F03", Limit::Added, kRoutedMost, 20.0},
        {"0Ch look ahead, nothing waiting", "0Ah", {"L0A"}, "F0C", Limit::Added, NoWorseThan(176.4), 160.3},
        {"18h read 64 bytes, nothing waiting", "0Ah, 0Fh", {"L0A18", "L0F"}, "F18", Limit::Added, NoWorseThan(231.1), 214.2},
        {"19h write 64 bytes", "0Eh", {"L0E"}, "F19", Limit::Added, NoWorseThan(167.2), 157.1},
        {"1Bh driver information",
         "1Bh, 12h, 1Bh, 0Ah, 0Ch",
         {"D1B", "L12", "L1B01", "L0A1B", "L0C"},
         "F1B",
         Limit::Added,
         NoWorseThan(472.3),
         428.3},
    };
    s.Footprints = {{"TAVRIX", 4096}};
    return s;
}

Session XirvatPassingToFossfix() {
    Session s;
    s.Title = "xirvat over FOSSFIX, pass-through";
    s.Programs = {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com"};
    // Each part starts from the same fixture state: log full, pool empty.
    // From the first control call on, pass-throughs are counted until the
    // FOSSIL driver returns (the timer's flush depends on it): SHOW makes
    // one that changes nothing else, and the same calls are counted again.
    s.Steps = {Run("FOSSFIX"),
               Run("BENCH warmup 400 $0300 0 0 0"),
               Count("D03", "$0300 0 0 0"),
               Count("D01", "$0141 0 0 0"),
               Count("D0C", "$0C00 0 0 0"),
               Count("D19", "$1900 0 $0040 0"),
               Count("D1B", "$1B00 0 $0013 0"),
               Run("XIRVAT"),
               Run("FIXCTL CLEAR"),
               Run("BENCH warmup 400 $0300 0 0 0"),
               Count("P03", "$0300 0 0 0"),
               Count("P01", "$0141 0 0 0"),
               Count("P0C", "$0C00 0 0 0"),
               Count("P19", "$1900 0 $0040 0"),
               Count("P1B", "$1B00 0 $0013 0"),
               Run("MEMBLKS XIRVAT > XIRVAT.MEM"),
               Run("PORTMODE 5 SHOW"),
               Run("FIXCTL CLEAR"),
               Run("BENCH warmup 400 $0300 0 0 0"),
               Count("C03", "$0300 0 0 0"),
               Count("C01", "$0141 0 0 0"),
               Count("C0C", "$0C00 0 0 0"),
               Count("C19", "$1900 0 $0040 0"),
               Count("C1B", "$1B00 0 $0013 0")};
    s.Checks = {
        {"03h status", "the same call", {"D03"}, "P03", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character", "the same call", {"D01"}, "P01", Limit::Added, kPassThroughMost, 13.0},
        {"0Ch look ahead", "the same call", {"D0C"}, "P0C", Limit::Added, kPassThroughMost, 13.0},
        {"19h write 64 bytes", "the same call", {"D19"}, "P19", Limit::Added, kPassThroughMost, 13.0},
        {"1Bh driver information", "the same call", {"D1B"}, "P1B", Limit::Added, kPassThroughMost, 13.0},
        {"03h status, after a control call", "the same call", {"D03"}, "C03", Limit::Added, kPassThroughMost, 25.0},
        {"01h send a character, after a control call", "the same call", {"D01"}, "C01", Limit::Added, kPassThroughMost, 25.0},
        {"0Ch look ahead, after a control call", "the same call", {"D0C"}, "C0C", Limit::Added, kPassThroughMost, 25.0},
        {"19h write 64 bytes, after a control call", "the same call", {"D19"}, "C19", Limit::Added, kPassThroughMost, 25.0},
        {"1Bh driver information, after a control call", "the same call", {"D1B"}, "C1B", Limit::Added, kPassThroughMost, 25.0},
    };
    s.Footprints = {{"XIRVAT", 10688}};
    return s;
}

// xirvat's DigiBoard-style checks, the same over either lower driver.
// Data waiting makes every following request start with a block write of
// nothing (the flush rule), so a request that meets it is held to its own
// FOSSIL calls plus that write: FASTLOW always reports data waiting,
// FOSSFIX while fed characters remain (not in the status row).
struct XirvatBefore {
    double Hold, PerCharacter, Status, Receive;
};
// The figures that the targets of the rows without one of their own are
// counted from: those of the landing before the entry's routes (Status
// only where the status poll meets data waiting).
struct XirvatTargetBase {
    double Status, Receive;
};

// The status poll meets data waiting over FASTLOW: the flush of nothing
// held comes first, a lower call the entry's route does not make, so that
// row keeps its figure.

std::vector<Check> XirvatDigiBoardChecks(double perCharacterMost, bool statusMeetsData, XirvatTargetBase base,
                                         XirvatBefore before) {
    Check status = statusMeetsData ? Check{"03h status",        "19h of 0 bytes, 03h", {"D19", "D03"}, "X03",
                                           Limit::Added,        NoWorseThan(base.Status), before.Status}
                                   : Check{"03h status", "03h", {"D03"}, "X03", Limit::Added, kXirvatStatusMost,
                                           before.Status};
    return {
        {"01h send a character, held", "none", {}, "X01", Limit::Total, kHoldMost, before.Hold},
        {"01h send a character, 1,000 times, flushes included",
         "1,000 FOSSIL 01h",
         {"D01K"},
         "X01K",
         Limit::Ratio,
         perCharacterMost,
         before.PerCharacter},
        status,
        {"02h receive, a character waiting",
         "19h of 0 bytes, 02h, 03h",
         {"D19", "D02", "D03"},
         "X02",
         Limit::Added,
         NoWorseThan(base.Receive),
         before.Receive},
    };
}

Session XirvatDigiBoardOverFossfix() {
    Session s;
    s.Title = "xirvat over FOSSFIX, DigiBoard mode";
    s.Programs = {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com"};
    s.Files = {{"FEED200.TXT", kFeed200}, {"FEED201.TXT", kFeed201}};
    s.Steps = Steps(
        std::vector<Step>{Run("FOSSFIX"), Run("BENCH warmup 400 $0300 0 0 0"),
                          // The same registers are a FOSSIL transmit for the
                          // fixture and a DigiBoard-style one for xirvat.
                          Count("D01K", "$0141 0 0 0", 1000), Count("D03", "$0300 0 0 0"),
                          // The flush of nothing held: AX = 1900h, CX = 0.
                          Count("D19", "$1900 0 0 0")},
        Feed("FEED200.TXT", 400),
        std::vector<Step>{Count("D02", "$0200 0 0 0"), Run("XIRVAT"), Run("PORTMODE 0 DIGI"), Run("FIXCTL CLEAR"),
                          Run("BENCH warmup 400 $0300 0 0 1"),
                          // xirvat holds the characters and hands them on 241 at a
                          // time: in 1,000 calls four block writes, the last 36
                          // characters still held.  The timer stays off for all of
                          // them: a tick between bursts would send what is held,
                          // uncounted.
                          Count("X01K", "$0141 0 0 0 HOLD", 1000)},
        FlushXirvat(),
        // 200 characters held, below the block size: no flush.
        std::vector<Step>{Count("X01", "$0141 0 0 0")}, FlushXirvat(),
        std::vector<Step>{Count("X03", "$0300 0 0 0")}, Feed("FEED201.TXT", 400),
        // The first receive leaves data waiting, as every measured one but
        // the last finds it.
        std::vector<Step>{Run("BENCH prime 1 $0200 0 0 0"), Count("X02", "$0200 0 0 0")});
    s.Checks = XirvatDigiBoardChecks(kPerCharacterRatio, false, {0, 320.9}, {32.0, 0.252, 44.3, 297.8});
    return s;
}

Session TavrixOverFastlow() {
    Session s;
    s.Title = "tavrix over FASTLOW";
    s.Programs = {"fastlow.com", "tavrix.com", "portmode.com"};
    // FASTLOW reports one character waiting (0Ah), so 0Ch makes both of its
    // lower calls and 18h reads CX = 1; 1Bh's calls carry BX = 0400h.
    s.Steps = {Run("FASTLOW"),
               Count("D01", "$0141 0 0 0"),
               Count("D02", "$0200 0 0 0"),
               Count("D03", "$0300 0 0 0"),
               Count("L0A", "$0A00 0 0 0"),
               Count("L14", "$1401 0 0 0"),
               Count("L0A18", "$0A00 BUF $0040 0"),
               Count("L0F", "$0F01 BUF $0001 0"),
               Count("L0E", "$0E00 BUF $0040 0"),
               Count("L1B", "$1B00 0 $0013 0"),
               Count("L12", "$1200 $0400 $0013 0"),
               Count("L1B01", "$1B01 $0400 $0013 0"),
               Count("L0A1B", "$0A00 $0400 $0013 0"),
               Count("L0C", "$0C01 $0400 $0013 0"),
               Run("TAVRIX"),
               Count("P03", "$0300 0 0 0"),
               Count("P01", "$0141 0 0 0"),
               Run("PORTMODE 0 FOSSIL"),
               Count("F01", "$0141 0 0 0"),
               Count("F02", "$0200 0 0 0"),
               Count("F03", "$0300 0 0 0"),
               Count("F0C", "$0C00 0 0 0"),
               Count("F18", "$1800 0 $0040 0"),
               Count("F19", "$1900 0 $0040 0"),
               Count("F1B", "$1B00 0 $0013 0")};
    s.Checks = {
        {"03h status, pass-through", "the same call", {"D03"}, "P03", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character, pass-through", "the same call", {"D01"}, "P01", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character", "01h", {"D01"}, "F01", Limit::Added, kRoutedMost, 18.0},
        {"02h receive", "02h", {"D02"}, "F02", Limit::Added, kRoutedReceiveMost, 34.0},
        {"03h status", "03h", {"D03"}, "F03", Limit::Added, kRoutedMost, 20.0},
        {"0Ch look ahead, a character waiting", "0Ah, 14h", {"L0A", "L14"}, "F0C", Limit::Added, NoWorseThan(237.2), 213.1},
        {"18h read 64 bytes, one waiting", "0Ah, 0Fh", {"L0A18", "L0F"}, "F18", Limit::Added, NoWorseThan(231.2), 214.2},
        {"19h write 64 bytes", "0Eh", {"L0E"}, "F19", Limit::Added, NoWorseThan(167.1), 157.1},
        {"1Bh driver information",
         "1Bh, 12h, 1Bh, 0Ah, 0Ch",
         {"L1B", "L12", "L1B01", "L0A1B", "L0C"},
         "F1B",
         Limit::Added,
         NoWorseThan(472.4),
         428.3},
    };
    return s;
}

Session XirvatOverFastlow() {
    Session s;
    s.Title = "xirvat over FASTLOW";
    s.Programs = {"fastlow.com", "xirvat.com", "portmode.com"};
    s.Steps = Steps(
        std::vector<Step>{Run("FASTLOW"), Count("D01K", "$0141 0 0 0", 1000), Count("D01", "$0141 0 0 0"),
                          Count("D02", "$0200 0 0 0"), Count("D03", "$0300 0 0 0"), Count("D19", "$1900 0 0 0"),
                          Run("XIRVAT"), Count("P03", "$0300 0 0 0"), Count("P01", "$0141 0 0 0"),
                          // The first control call: port 0 is passed through no more,
                          // but port 1 is, and from now on counted.
                          Run("PORTMODE 0 DIGI"), Count("C03", "$0300 0 0 1"), Count("C01", "$0141 0 0 1"),
                          // No status call yet: nothing waiting is known, the
                          // characters are held until a block is full.
                          Count("X01K", "$0141 0 0 0 HOLD", 1000)},
        FlushXirvat(), std::vector<Step>{Count("X01", "$0141 0 0 0")}, FlushXirvat(),
        // From the first status call on, data waits.
        std::vector<Step>{Run("BENCH prime 1 $0300 0 0 0"), Count("X03", "$0300 0 0 0"), Count("X02", "$0200 0 0 0")});
    s.Checks = {
        {"03h status, pass-through", "the same call", {"D03"}, "P03", Limit::Added, kPassThroughMost, 13.0},
        {"01h send a character, pass-through", "the same call", {"D01"}, "P01", Limit::Added, kPassThroughMost, 13.0},
        {"03h status, pass-through after a control call", "the same call", {"D03"}, "C03", Limit::Added, kPassThroughMost, 25.0},
        {"01h send a character, pass-through after a control call", "the same call", {"D01"}, "C01", Limit::Added, kPassThroughMost, 25.0},
    };
    for (const Check& check : XirvatDigiBoardChecks(kNoTarget, true, {242.2, 322.2}, {32.0, 3.28, 238.2, 299.2})) s.Checks.push_back(check);
    return s;
}

}  // namespace

const std::vector<Session>& BenchSessions() {
    static const std::vector<Session> sessions = {TavrixOverDigifix(), XirvatPassingToFossfix(),
                                                  XirvatDigiBoardOverFossfix(), TavrixOverFastlow(),
                                                  XirvatOverFastlow()};
    return sessions;
}
