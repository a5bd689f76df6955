// INT 14h traffic through a resident TAVRIX.COM over DIGIFIX: calls on
// ports in pass-through reach the fixture as they were made; after
// PORTMODE switches a port, FOSSIL calls arrive translated; a nested INT
// 14h made while a request is inside the driver is served; and DOS 10
// puts the resident manager's serial wrapper between the two.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"

namespace {

// In the order FIXCTL LOG writes them (a RegisterFrame's).
const char* const kRegisterNames[] = {"AX", "BX", "CX", "DX", "BP", "SI", "DI", "DS", "ES", "FL"};
enum LoggedRegister { kAX, kBX, kCX, kDX, kBP, kSI, kDI, kDS, kES, kFL };

// The ten registers of an INT14 answer, blank-separated, in FIXCTL LOG's
// order.
std::string Registers(const std::map<std::string, std::string>& answer) {
    std::string text;
    for (const char* name : kRegisterNames) {
        auto it = answer.find(name);
        text += (text.empty() ? "" : " ") + (it == answer.end() ? std::string("????") : it->second);
    }
    return text;
}

struct LoggedCall {
    std::string In, Out;  // ten registers each
};

// FIXCTL LOG: "in AX BX CX DX SI DI BP DS ES FL out AX ... FL".
std::vector<LoggedCall> Log(const std::string& output) {
    std::vector<LoggedCall> calls;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t out = line.find(" out ");
        if (line.rfind("in ", 0) != 0 || out == std::string::npos) continue;
        calls.push_back({line.substr(3, out - 3), line.substr(out + 5)});
    }
    return calls;
}

std::string Word(const std::string& registers, int index) { return registers.substr(index * 5, 4); }

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// The owner (PSP segment) of the block MCBWALK shows under name:
// "0191 size 0FFF owner 0192 DIGIFIX".
std::string OwnerOf(const std::string& chain, const std::string& name) {
    std::istringstream lines(chain);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string segment, sizeWord, size, ownerWord, owner, blockName;
        if (words >> segment >> sizeWord >> size >> ownerWord >> owner >> blockName && blockName == name) return owner;
    }
    return "(no " + name + ")";
}

// One DOSBox session with DIGIFIX and TAVRIX loaded, and the call helpers
// that give each INT14 call its own fixture log.
class Session {
public:
    Session(const std::string& name, int dosMajor) : run_(name) {
        for (const char* program : {"digifix.com", "tavrix.com", "int14.com", "fixctl.com", "portmode.com", "mcbwalk.com"}) {
            run_.AddProgram(program);
        }
        run_.SetDosVersion(dosMajor, 0);
        run_.Command("DIGIFIX", false);
        installed_ = Record("TAVRIX");
        chain_ = Record("MCBWALK");
    }

    int Record(const std::string& line) {
        run_.Command(line);
        return recorded_++;
    }
    void Raw(const std::string& line) { run_.Command(line, false); }
    // An INT14 call whose fixture log starts empty; returns the command
    // number of the call (its log follows as the next one).
    int Call(const std::string& arguments) {
        Raw("FIXCTL CLEAR");
        int at = Record("INT14 " + arguments);
        Record("FIXCTL LOG");
        return at;
    }

    void Execute() {
        result_ = run_.Execute();
        ASSERT_FALSE(result_.TimedOut);
        ASSERT_EQ(result_.Commands.size(), static_cast<size_t>(recorded_));
        ASSERT_EQ(result_.Commands[installed_].ErrorLevel, 0);
        ASSERT_NE(result_.Commands[installed_].Output.find("Tavrix Installed OK"), std::string::npos);
    }

    const DosCommandResult& Command(int at) const { return result_.Commands[at]; }
    std::map<std::string, std::string> AnswerOf(int at) const { return Answer(Command(at).Output); }
    std::vector<LoggedCall> LogOf(int at) const { return Log(Command(at + 1).Output); }
    std::string Owner(const std::string& name) const { return OwnerOf(Command(chain_).Output, name); }

private:
    DosBoxRun run_;
    DosBoxResult result_;
    int recorded_ = 0;
    int installed_ = 0;
    int chain_ = 0;
};

// Calls on ports in pass-through, with every register and the flags
// given: the fixture must see them as made, and its answer is the reply.
const char* const kPassThroughCalls[] = {
    "AX=0300 BX=1111 CX=2222 DX=0005 SI=3333 DI=4444 BP=5555 DS=6666 ES=7777 FL=08D5",
    // DH takes no part in choosing the port, and reaches the driver.
    "AX=0A00 BX=B1B1 CX=C1C1 DX=0102 SI=5151 DI=D1D1 BP=B0B0 DS=D5D5 ES=E5E5 FL=0000",
    // No port above 24: handed on untouched.
    "AX=0300 BX=0001 CX=0000 DX=0019 SI=0002 DI=0003 BP=0004 DS=0005 ES=0006 FL=0001",
    "AX=0300 BX=FFFF CX=FFFF DX=00FF SI=FFFF DI=FFFF BP=FFFF DS=FFFF ES=FFFF FL=0800",
    "AX=0300 BX=0000 CX=0000 DX=FFFE SI=0000 DI=0000 BP=0000 DS=0000 ES=0000 FL=0000",
    // Function 55h with AL other than AAh is no control call.
    "AX=55AB BX=0004 CX=0000 DX=0003 SI=1234 DI=5678 BP=9ABC DS=DEF0 ES=0F0F FL=0040",
    // A FOSSIL function number on a pass-through port keeps the
    // DigiBoard driver's meaning (1Bh: buffer sizes).
    "AX=1B00 BX=0000 CX=0013 DX=0004 SI=0000 DI=0100 BP=0000 DS=2000 ES=2000 FL=0000",
    "AX=0141 BX=0000 CX=0000 DX=0007 SI=0000 DI=0000 BP=0000 DS=3000 ES=3000 FL=0004",
};

void ExpectPassedThrough(const Session& session, int at, const std::string& call) {
    SCOPED_TRACE(call);
    std::vector<LoggedCall> log = session.LogOf(at);
    ASSERT_EQ(log.size(), 1u) << session.Command(at + 1).Output;
    // What INT14 passed, in the log's order; INT14 calls with interrupts
    // enabled, and bit 1 of the flags is always set.
    std::string passed;
    for (const char* name : kRegisterNames) {
        std::string key = std::string(name) + "=";
        std::string value = call.substr(call.find(key) + key.size(), 4);
        if (key == "FL=") value = Hex(std::stoi(value, nullptr, 16) | 0x0202);
        passed += (passed.empty() ? "" : " ") + value;
    }
    EXPECT_EQ(log[0].In, passed);
    EXPECT_EQ(Registers(session.AnswerOf(at)), log[0].Out);
}

}  // namespace

TEST(TavrixTraffic, PassThroughPortsReachTheFixtureUnchanged) {
    Session session("TavrixTraffic.PassThrough", 5);
    std::vector<int> calls;
    for (const char* call : kPassThroughCalls) calls.push_back(session.Call(call));
    session.Execute();
    for (size_t i = 0; i < calls.size(); ++i) ExpectPassedThrough(session, calls[i], kPassThroughCalls[i]);
}

TEST(TavrixTraffic, FossilCallsReachTheFixtureTranslated) {
    Session session("TavrixTraffic.Fossil", 5);
    int mode0 = session.Record("PORTMODE 0 FOSSIL");
    int mode3 = session.Record("PORTMODE 3 FOSSIL LOCK");
    // 1Bh: five lower calls, and the block written into INT14's buffer.
    int info = session.Call("AX=1B00 DX=0000 CX=0013 SHOWBUF=20 TEXT=@6:@4");
    // 19h: the caller's ES:DI and count become ES:BX and CX of 0Eh.
    int write = session.Call("AX=1900 DX=0000 CX=0005 BUF=hello");
    int sent = session.Record("FIXCTL TX 0");
    // 18h: the count comes down to what waits, then 0Fh reads into ES:DI.
    session.Raw("FIXCTL FEED 0 abc");
    session.Raw("INT14 AX=0300 DX=0000");  // the fixture takes fed input on a call
    int read = session.Call("AX=1800 DX=0000 CX=0010 SHOWBUF=4");
    // 08h: status calls until the line has taken the last character;
    // DIGIFIX lets one go before each call.
    session.Raw("INT14 AX=1900 DX=0000 CX=0003 BUF=xyz");
    session.Raw("FIXCTL OPTION 0 2 1");
    int drain = session.Call("AX=0800 DX=0300");
    session.Raw("FIXCTL OPTION 0 2 0");
    session.Execute();

    EXPECT_EQ(session.Command(mode0).ErrorLevel, 0);
    EXPECT_EQ(session.Command(mode3).ErrorLevel, 0);
    std::string tavrix = session.Owner("TAVRIX");

    std::map<std::string, std::string> answer = session.AnswerOf(info);
    EXPECT_EQ(answer["AX"], "0013");
    // Size, revisions, "Tavrix" in TAVRIX's segment, 256-byte buffers with
    // 256 free each way, 80 by 25, 9600 baud; the 20th byte untouched.
    std::string block = answer["BUF"];
    ASSERT_EQ(block.size(), 20u * 3 - 1) << block;
    EXPECT_EQ(block.substr(0, 12), "13 00 05 16 ");
    EXPECT_EQ(block.substr(18, 5), tavrix.substr(2, 2) + " " + tavrix.substr(0, 2)) << "identification segment";
    EXPECT_EQ(block.substr(24), "00 01 00 01 00 01 00 01 50 19 E0 00");
    EXPECT_EQ(answer["TEXT"], "Tavrix");
    std::vector<LoggedCall> calls = session.LogOf(info);
    ASSERT_EQ(calls.size(), 5u);
    // AH of each; AL goes on as the call before left it.
    const char* const kInfoOperations[] = {"1B", "12", "1B", "0A", "0C"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Word(calls[i].In, kAX).substr(0, 2), kInfoOperations[i]);
        EXPECT_EQ(Word(calls[i].In, kDX), "0000") << "DX: the port";
    }

    answer = session.AnswerOf(write);
    EXPECT_EQ(answer["AX"], "0005");
    calls = session.LogOf(write);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Word(calls[0].In, kAX), "0E00");
    EXPECT_EQ(Word(calls[0].In, kBX), answer["DI"]) << "BX: the caller's DI";
    EXPECT_EQ(Word(calls[0].In, kCX), "0005");
    EXPECT_EQ(Word(calls[0].In, kES), answer["ES"]);
    EXPECT_EQ(session.Command(sent).Output, "hello");

    answer = session.AnswerOf(read);
    EXPECT_EQ(answer["AX"], "0003");
    EXPECT_EQ(answer["BUF"], "61 62 63 00");
    calls = session.LogOf(read);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Word(calls[0].In, kAX), "0A00");
    EXPECT_EQ(Word(calls[1].In, kAX).substr(0, 2), "0F");
    EXPECT_EQ(Word(calls[1].In, kBX), answer["DI"]);
    EXPECT_EQ(Word(calls[1].In, kCX), "0003") << "CX: no more than waits";
    EXPECT_EQ(Word(calls[1].In, kES), answer["ES"]);

    answer = session.AnswerOf(drain);
    calls = session.LogOf(drain);
    ASSERT_EQ(calls.size(), 3u) << "one status call per character still waiting, and one more";
    for (const LoggedCall& call : calls) {
        EXPECT_EQ(Word(call.In, kAX).substr(0, 2), "03");
        EXPECT_EQ(Word(call.In, kDX), "0000") << "DX: the port, DH cleared";
    }
    EXPECT_EQ(std::stoi(Word(calls[0].Out, kAX), nullptr, 16) & 0x4000, 0);
    EXPECT_EQ(std::stoi(Word(calls[1].Out, kAX), nullptr, 16) & 0x4000, 0);
    EXPECT_NE(std::stoi(Word(calls[2].Out, kAX), nullptr, 16) & 0x4000, 0) << "the last status: sent";
    EXPECT_EQ(answer["AX"], "0800") << "08h answers in no register";
    EXPECT_EQ(answer["DX"], "0300");
}

// The control call hands out each port's record in TAVRIX's memory: port
// 3, in FOSSIL mode with its settings locked, shows what it has recorded
// (a call answered without any lower call among it), and port 0 its own
// calls alone.
TEST(TavrixTraffic, ControlCallRecordsShowTheFunctionsUsed) {
    Session session("TavrixTraffic.Records", 5);
    session.Raw("PORTMODE 0 FOSSIL");
    session.Raw("PORTMODE 3 FOSSIL LOCK");
    for (const char* call : {"AX=1B00 CX=0013", "AX=1900 CX=0001", "AX=0300", "AX=1800 CX=0001", "AX=0800"}) {
        session.Raw(std::string("INT14 DX=0000 ") + call);
    }
    session.Raw("INT14 AX=0300 DX=0003");
    int noAction = session.Call("AX=2000 BX=1234 DX=0003");
    int record3 = session.Call("AX=55AA DX=0003 BX=0004 SHOW=ES:BX:35");
    int record0 = session.Call("AX=55AA DX=0000 BX=0004 SHOW=ES:BX:35");
    session.Execute();
    std::string tavrix = session.Owner("TAVRIX");

    std::map<std::string, std::string> answer = session.AnswerOf(noAction);
    EXPECT_EQ(answer["AX"], "2000");
    EXPECT_EQ(answer["BX"], "1234");
    EXPECT_TRUE(session.LogOf(noAction).empty());

    answer = session.AnswerOf(record3);
    EXPECT_EQ(answer["AX"], "AA55");
    EXPECT_EQ(answer["CX"], "0202");
    EXPECT_EQ(answer["SI"], "0000");
    EXPECT_EQ(answer["ES"], tavrix);
    // FOSSIL mode; functions 03h and 20h recorded; settings locked.
    EXPECT_EQ(answer["MEM"], "01 08 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00");
    EXPECT_TRUE(session.LogOf(record3).empty());
    std::map<std::string, std::string> port0 = session.AnswerOf(record0);
    EXPECT_EQ(std::stoi(answer["BX"], nullptr, 16) - std::stoi(port0["BX"], nullptr, 16), 3 * 35);
    // Port 0 holds its own calls alone (03h, 08h, 18h, 19h, 1Bh), nothing
    // of port 3's, and no lock.
    EXPECT_EQ(port0["MEM"], "01 08 01 00 0B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

// A nested INT 14h made by the fixture while tavrix waits inside a 1Bh
// request for its lower call: one on a FOSSIL port, served by tavrix on
// its next level, and one on a pass-through port, which takes the fast
// path; the outer request completes either way.
TEST(TavrixTraffic, NestedCallsAreServedWhileARequestIsInside) {
    Session session("TavrixTraffic.Nested", 5);
    session.Raw("PORTMODE 0 FOSSIL");
    session.Raw("FIXCTL FEED 0 Z");
    int direct = session.Call("AX=0300 DX=0005");
    session.Raw("FIXCTL NEST $12 $0C00 0 0 0");
    int outerFossil = session.Call("AX=1B00 DX=0000 CX=0013 SHOWBUF=19");
    int nestedFossil = session.Record("FIXCTL NESTED");
    session.Raw("FIXCTL NEST $12 $0300 0 0 5");
    int outerPassing = session.Call("AX=1B00 DX=0000 CX=0013 SHOWBUF=19");
    int nestedPassing = session.Record("FIXCTL NESTED");
    session.Execute();

    // The nested 0Ch sees the Z waiting and leaves it there.
    EXPECT_EQ(session.Command(nestedFossil).Output.substr(0, 11), "nested 005A");
    std::vector<LoggedCall> calls = session.LogOf(outerFossil);
    std::vector<std::string> operations;
    for (const LoggedCall& call : calls) operations.push_back(Word(call.In, kAX).substr(0, 2));
    // Logged in the order the calls came in: the 12h that triggered the
    // nested call took its entry before the nested call's two.
    EXPECT_EQ(operations, (std::vector<std::string>{"1B", "12", "0A", "14", "1B", "0A", "0C"}));
    std::map<std::string, std::string> answer = session.AnswerOf(outerFossil);
    EXPECT_EQ(answer["AX"], "0013");
    EXPECT_EQ(answer["BUF"].substr(24), "00 01 FF 00 00 01 00 01 50 19 E0") << "receive: one of 256 taken";

    std::string status = Registers(session.AnswerOf(direct)).substr(0, 4);
    EXPECT_EQ(session.Command(nestedPassing).Output.substr(0, 11), "nested " + status);
    EXPECT_EQ(session.AnswerOf(outerPassing)["AX"], "0013");
    EXPECT_EQ(session.AnswerOf(outerPassing)["BUF"], answer["BUF"]);
}

// DOS 10: the resident manager hooks INT 14h in slot 6 before tavrix
// hooks it in slot 16, so tavrix's lower-driver vector (the four bytes
// after port 24's record) points into TAVRIX itself, at the wrapper;
// under DOS 5 it points at DIGIFIX.  Calls still arrive as in DOS 5.
TEST(TavrixTraffic, UnderDosTenTheManagersWrapperSitsBelowTavrix) {
    for (int major : {5, 10}) {
        Session session("TavrixTraffic.Dos" + std::to_string(major), major);
        int lower = session.Call("AX=55AA DX=0018 BX=0004 SHOW=ES:BX:39");
        int passing = session.Call(kPassThroughCalls[0]);
        session.Raw("PORTMODE 0 FOSSIL");
        int info = session.Call("AX=1B00 DX=0000 CX=0013 SHOWBUF=19");
        session.Execute();
        SCOPED_TRACE("DOS " + std::to_string(major));

        std::string mem = session.AnswerOf(lower)["MEM"];
        ASSERT_EQ(mem.size(), 39u * 3 - 1);
        std::string vectorSegment = mem.substr(38 * 3, 2) + mem.substr(37 * 3, 2);
        EXPECT_EQ(vectorSegment, session.Owner(major >= 10 ? "TAVRIX" : "DIGIFIX"));
        ExpectPassedThrough(session, passing, kPassThroughCalls[0]);
        EXPECT_EQ(session.AnswerOf(info)["AX"], "0013");
        EXPECT_EQ(session.LogOf(info).size(), 5u);
    }
}

// A pass-through call costs the entry's fast path and nothing more: a
// handful of instructions on top of the fixture's own, counted with BENCH
// on DOSBox's instruction clock.
TEST(TavrixTraffic, PassThroughTakesTheFastPath) {
    TAVRIX_ONLY_ON(DosBox, "counts instructions on DOSBox's clock of one cycle an instruction");
    DosBoxRun run("TavrixTraffic.FastPath");
    for (const char* program : {"digifix.com", "tavrix.com", "bench.com"}) run.AddProgram(program);
    run.SetDosVersion(5, 0);
    run.SetConfig("cpu", "core", "normal");
    run.SetConfig("cpu", "cycles", "fixed 1000");
    run.Command("DIGIFIX", false);
    run.Command("BENCH warmup 200 $0300 0 0 0", false);  // fills DIGIFIX's log: no later call is logged
    for (const char* call : {"$0300 0 0 5", "$0300 0 0 $0119"}) run.Command(std::string("BENCH direct 100 ") + call);
    run.Command("TAVRIX", false);
    for (const char* call : {"$0300 0 0 5", "$0300 0 0 $0119"}) run.Command(std::string("BENCH passed 100 ") + call);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        std::istringstream direct(result.Commands[i].Output), passed(result.Commands[i + 2].Output);
        std::string label;
        double before = 0, after = 0;
        ASSERT_TRUE(direct >> label >> before) << result.Commands[i].Output;
        ASSERT_TRUE(passed >> label >> after) << result.Commands[i + 2].Output;
        EXPECT_GE(after - before, 1.0) << "through tavrix at all: " << result.Commands[i].Line;
        EXPECT_LE(after - before, 15.0) << result.Commands[i].Line;
    }
}
