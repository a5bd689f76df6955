// XIRVAT resident over the FOSSIL fixture: pass-through for ports in
// FOSSIL mode, DigiBoard-style functions translated into FOSSIL calls,
// single characters leaving in block writes by the flush rule, nothing
// lost when the driver takes less, and requests nested inside a flush.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The registers in the order of a FIXCTL LOG line.
const char* const kLogOrder[] = {"AX", "BX", "CX", "DX", "BP", "SI", "DI", "DS", "ES", "FL"};
using Registers = std::map<std::string, std::string>;

// One call the fixture served: the registers as they came and went back.
struct LoggedCall {
    Registers In, Out;
};

std::vector<LoggedCall> ParseLog(const std::string& log) {
    std::vector<LoggedCall> calls;
    for (const std::string& line : Lines(log)) {
        std::vector<std::string> w = Words(line);
        if (w.size() != 22 || w[0] != "in" || w[11] != "out") continue;
        LoggedCall call;
        for (int i = 0; i < 10; ++i) {
            call.In[kLogOrder[i]] = w[1 + i];
            call.Out[kLogOrder[i]] = w[12 + i];
        }
        calls.push_back(call);
    }
    return calls;
}

// INT14's reply: "AX=hhhh" lines, FL included.
Registers ParseReply(const std::string& output) {
    Registers reply;
    for (const std::string& line : Lines(output)) {
        size_t equals = line.find('=');
        if (equals == 2 && line.size() == 7) reply[line.substr(0, 2)] = line.substr(3);
    }
    return reply;
}

std::string AxSequence(const std::vector<LoggedCall>& calls) {
    std::string text;
    for (const LoggedCall& call : calls) text += (text.empty() ? "" : " ") + call.In.at("AX");
    return text;
}

std::string Pattern(size_t length, int seed) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(0x20 + (i * 7 + seed) % 95);
    return text;
}

DosBoxRun XirvatOverFossfix(const std::string& name) {
    DosBoxRun run(name);
    for (const char* program : {"fossfix.com", "xirvat.com", "fixctl.com", "int14.com", "portmode.com", "digisend.com"}) {
        run.AddProgram(program);
    }
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT", false);
    return run;
}

// Every port starts in FOSSIL mode: whatever a caller passes reaches the
// driver as it was, and the driver's answer comes back as it left it.
TEST(XirvatTranslation, EveryPortPassesThroughUntouched) {
    DosBoxRun run = XirvatOverFossfix("XirvatTranslation.PassThrough");
    run.Command("FIXCTL CLEAR");
    run.Command("INT14 AX=55AA BX=0004 DX=0003");  // only the adapter answers this
    struct Call {
        std::string ax, bx, cx, dx, si, bp, fl;
    };
    std::vector<Call> calls;
    for (int port = 0; port <= 24; ++port) {
        char dx[5];
        snprintf(dx, sizeof dx, "%04X", port);
        calls.push_back({"0300", "1234", "5678", dx, "9ABC", "DEF0", "08D5"});
    }
    calls.push_back({"0141", "0000", "0000", "0000", "0000", "0000", "0001"});  // a character, waiting
    calls.push_back({"55AB", "0004", "0000", "0003", "0000", "0000", "0000"});  // 55h, but not the control call
    calls.push_back({"1B00", "0000", "0013", "0003", "0000", "0000", "0000"});  // into INT14's buffer
    calls.push_back({"0300", "0000", "0000", "0019", "0000", "0000", "0000"});  // no such port
    calls.push_back({"0300", "0000", "0000", "0102", "0000", "0000", "0000"});  // the whole of DX counts
    // ES:DI is INT14's buffer in every call.
    for (const Call& c : calls) {
        run.Command("INT14 AX=" + c.ax + " BX=" + c.bx + " CX=" + c.cx + " DX=" + c.dx + " SI=" + c.si +
                    " DI=BUF BP=" + c.bp + " FL=" + c.fl);
    }
    run.Command("FIXCTL LOG");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), calls.size() + 3);
    ASSERT_EQ(ParseReply(result.Commands[1].Output).at("AX"), "AA55") << "XIRVAT holds INT 14h";

    std::vector<LoggedCall> logged = ParseLog(result.Commands.back().Output);
    ASSERT_EQ(logged.size(), calls.size()) << result.Commands.back().Output;
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        Registers reply = ParseReply(result.Commands[2 + i].Output);
        const Registers& in = logged[i].In;
        std::string line = result.Commands[2 + i].Line;
        EXPECT_EQ((std::vector<std::string>{in.at("AX"), in.at("BX"), in.at("CX"), in.at("DX"), in.at("SI"),
                                            in.at("BP")}),
                  (std::vector<std::string>{c.ax, c.bx, c.cx, c.dx, c.si, c.bp}))
            << line;
        // The flags as the caller's INT pushed them, interrupts enabled.
        unsigned flags = std::stoul(in.at("FL"), nullptr, 16);
        EXPECT_EQ(flags & 0x08D5, std::stoul(c.fl, nullptr, 16)) << line;
        EXPECT_EQ(flags & 0x0200, 0x0200u) << line;
        for (const char* r : {"DI", "DS", "ES"}) EXPECT_EQ(in.at(r), reply.at(r)) << r << ", " << line;
        EXPECT_EQ(logged[i].Out, reply) << line;
    }
}

// Part of what a DigiBoard-style program does on a port in DigiBoard mode,
// with the FOSSIL calls each request makes on the fixture.
TEST(XirvatTranslation, DigiBoardFunctionsBecomeFossilCalls) {
    DosBoxRun run = XirvatOverFossfix("XirvatTranslation.Functions");
    run.Command("PORTMODE 3 DIGI", false);
    run.Command("FIXCTL CLEAR", false);
    const char* const requests[] = {
        "INT14 AX=0400 BX=0200 CX=0307 DX=0003",  // even parity, one stop bit, 8 bits, 9600
        "INT14 AX=0501 BX=0001 DX=0003",          // raise DTR
        "FIXCTL FEED 3 \\7F",
        "INT14 AX=0C00 BX=FFFF CX=FFFF DX=0003",  // line parameters, from the adapter alone
        "INT14 AX=0800 DX=0003",                  // look ahead: a character is waiting
        "INT14 AX=0A00 DX=0003",                  // received count
        "INT14 AX=0D00 DX=0003 SHOW=ES:BX:1",     // the data-waiting flag
        "INT14 AX=0200 DX=0003",                  // receive
        "INT14 AX=0E00 BX=1111 DX=0003",          // no such function
        "FIXCTL LOG",
    };
    for (const char* request : requests) run.Command(request);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), std::size(requests));
    auto reply = [&](int i) { return ParseReply(result.Commands[i].Output); };

    std::vector<LoggedCall> log = ParseLog(result.Commands[9].Output);
    // 04h: activate, then line parameters FBh.  05h: drain, activate,
    // DTR up, status.  0Ch: nothing.  08h: status, read-ahead.  From then
    // on data is waiting, and each request starts with an empty block
    // write: 0Ah's information call, 0Dh's nothing, 02h's receive and
    // status.  0Eh: nothing, the receive having found no more data.
    EXPECT_EQ(AxSequence(log), "0400 00FB 0800 0401 0601 0300 0300 0C00 1900 1B00 1900 1900 0200 0300");
    ASSERT_EQ(log.size(), 14u);
    EXPECT_EQ(log[1].In.at("BX"), log[0].Out.at("BX")) << "00h goes down with what 04h left";
    EXPECT_EQ(reply(0).at("AX"), log[1].Out.at("AX"));
    EXPECT_EQ(reply(0).at("BX"), "0200") << "BX as passed";
    EXPECT_EQ(log[4].In.at("AX"), "0601");
    EXPECT_EQ(reply(1).at("BX").substr(2), "01");
    EXPECT_EQ(reply(3).at("AX"), "0012");
    EXPECT_EQ(reply(3).at("BX"), "0000");
    EXPECT_EQ(reply(3).at("CX"), "0308");
    EXPECT_EQ(reply(4).at("AX").substr(2), "7F");
    EXPECT_EQ(result.Commands[4].Output.find("ZF=0\r\n") != std::string::npos, true);
    for (int i : {8, 10, 11}) EXPECT_EQ(log[i].In.at("CX"), "0000") << "block write " << i;
    EXPECT_EQ(log[9].In.at("CX"), "0013");
    EXPECT_EQ(reply(5).at("AX"), "0001");
    EXPECT_NE(reply(5).at("ES"), log[9].In.at("ES")) << "the information call's ES:DI stay the adapter's";
    EXPECT_EQ(reply(6).at("ES"), log[8].In.at("ES")) << "the flag lies in the adapter's data";
    EXPECT_NE(result.Commands[6].Output.find("MEM ES:BX FF\r\n"), std::string::npos) << result.Commands[6].Output;
    EXPECT_EQ(reply(7).at("AX"), "007F");
    EXPECT_EQ(reply(8).at("AX"), "0E00");
    EXPECT_EQ(reply(8).at("BX"), "1111");
}

// 241 characters are held; the next request, whatever it is, first sends
// them in one block write made with the adapter's own registers, and the
// caller gets back what the FOSSIL driver answered to its own request.
TEST(XirvatTranslation, HeldCharactersLeaveInBlocksWithoutTouchingTheCaller) {
    DosBoxRun run = XirvatOverFossfix("XirvatTranslation.Blocks");
    std::string first = Pattern(241, 0), second = Pattern(300, 5);
    run.AddFile("FIRST.TXT", first);
    run.AddFile("SECOND.TXT", second);
    run.Command("PORTMODE 3 DIGI", false);
    run.Command("FIXCTL CLEAR");
    run.Command("DIGISEND 3 FIRST.TXT 0 IDLE 0");
    run.Command("FIXCTL TX 3");
    run.Command("INT14 AX=0300 BX=1111 CX=2222 DX=0003 SI=3333 DI=4444 BP=5555 FL=0001");
    run.Command("FIXCTL LOG");
    run.Command("FIXCTL CLEAR");
    run.Command("DIGISEND 3 SECOND.TXT 50");
    run.Command("FIXCTL LOG");
    run.Command("FIXCTL TX 3");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 9u);

    EXPECT_EQ(result.Commands[1].Output, "DIGISEND: 241 characters sent\r\nDIGISEND: the line took 0 characters\r\n")
        << "all 241 held";
    // Then either the next request or, two ticks after the last write, the
    // timer sends them: the same block write, all or nothing.
    EXPECT_TRUE(result.Commands[2].Output.empty() || result.Commands[2].Output == first) << result.Commands[2].Output;
    std::vector<LoggedCall> before = ParseLog(result.Commands[4].Output);
    ASSERT_GE(before.size(), 243u);
    for (size_t i = 0; i + 2 < before.size(); ++i) ASSERT_EQ(before[i].In.at("AX"), "0300") << "call " << i;
    const LoggedCall& flush = before[before.size() - 2];
    const LoggedCall& status = before.back();
    EXPECT_EQ(flush.In.at("AX"), "1900");
    EXPECT_EQ(flush.In.at("CX"), "00F1");
    EXPECT_EQ(flush.In.at("DX"), "0003");
    EXPECT_EQ(flush.In.at("BX"), "0000") << "the flush's own frame, not the caller's";
    EXPECT_EQ(flush.In.at("SI"), "0000");
    EXPECT_EQ(flush.In.at("BP"), "0000");
    Registers reply = ParseReply(result.Commands[3].Output);
    EXPECT_EQ(status.In.at("AX"), "0300");
    for (const char* r : {"BX", "CX", "DX", "SI", "DI", "BP", "DS", "ES"}) {
        EXPECT_EQ(status.In.at(r), reply.at(r)) << r;
        EXPECT_EQ(status.Out.at(r), reply.at(r)) << r;
    }
    EXPECT_EQ(status.Out.at("AX"), reply.at("AX"));
    // The caller's own flags (interrupts enabled, carry as it passed it):
    // the status is read by a lower call, whose flags never reach the
    // caller, whatever the driver left in them.
    EXPECT_EQ(reply.at("FL"), "0203");
    EXPECT_NE(status.Out.at("FL"), "0203") << "the fixture turns the arithmetic flags over";
    EXPECT_EQ(reply.at("BX"), "1111");
    EXPECT_EQ(reply.at("CX"), "2222");
    EXPECT_EQ(reply.at("SI"), "3333");
    EXPECT_EQ(reply.at("DI"), "4444");
    EXPECT_EQ(reply.at("BP"), "5555");

    // 300 more with the status looked at before each: one block at the
    // 242nd, the rest once the idle polls pass 40.
    std::vector<LoggedCall> after = ParseLog(result.Commands[7].Output);
    std::string blocks;
    for (const LoggedCall& call : after) {
        EXPECT_NE(call.In.at("AX").substr(0, 2), "01") << "no single characters reach the driver";
        if (call.In.at("AX") == "1900") blocks += call.In.at("CX") + " ";
    }
    EXPECT_EQ(blocks, "00F1 003B ");
    EXPECT_EQ(result.Commands[8].Output, second);
}

// The fixture's block write takes at most 100 characters on port 3, and
// on port 5 the line takes only 3 characters from the driver's 256-byte
// buffer between calls: every character still arrives, in order.  What
// a short block write leaves stays held for the next flush, so the sender
// on port 3 goes on polling long enough for several.
TEST(XirvatTranslation, NothingIsLostWhenTheDriverTakesLess) {
    DosBoxRun run = XirvatOverFossfix("XirvatTranslation.Shortfall");
    std::string text3 = Pattern(2000, 1), text5 = Pattern(1500, 2);
    run.AddFile("PORT3.TXT", text3);
    run.AddFile("PORT5.TXT", text5);
    run.Command("PORTMODE 3 DIGI", false);
    run.Command("PORTMODE 5 DIGI", false);
    run.Command("FIXCTL CLEAR", false);
    run.Command("FIXCTL OPTION 3 1 100", false);
    run.Command("FIXCTL OPTION 5 2 3", false);
    run.Command("DIGISEND 3 PORT3.TXT 300");
    run.Command("DIGISEND 5 PORT5.TXT");
    run.Command("FIXCTL TX 3");
    run.Command("FIXCTL TX 5");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[2].Output, text3);
    EXPECT_EQ(result.Commands[3].Output, text5);
}

// Requests made from inside the FOSSIL driver while a flush is under way
// (as from an interrupt handler): the adapter's own rules for nested
// requests hold in DOS too.  A nested 01h is refused and leaves the held
// characters alone; a nested status call is answered by the driver.
TEST(XirvatTranslation, RequestsNestedInAFlushFollowTheAdaptersRules) {
    DosBoxRun run = XirvatOverFossfix("XirvatTranslation.Nested");
    std::string text = Pattern(300, 3);
    run.AddFile("TEXT.TXT", text);
    run.Command("PORTMODE 3 DIGI", false);
    run.Command("FIXCTL CLEAR", false);
    run.Command("FIXCTL NEST 25 $0158 0 0 3");
    run.Command("DIGISEND 3 TEXT.TXT");
    run.Command("FIXCTL NESTED");
    run.Command("FIXCTL NEST 25 $0300 $1234 0 3");
    run.Command("DIGISEND 3 TEXT.TXT");
    run.Command("FIXCTL NESTED");
    run.Command("FIXCTL TX 3");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);
    // NESTED: AX BX CX DX BP SI DI DS ES FL as the nested call returned.
    std::vector<std::string> refused = Words(result.Commands[2].Output);
    ASSERT_EQ(refused.size(), 11u) << result.Commands[2].Output;
    EXPECT_EQ(refused[1], "FFFF");
    EXPECT_EQ(refused[4], "0003");
    std::vector<std::string> status = Words(result.Commands[5].Output);
    ASSERT_EQ(status.size(), 11u) << result.Commands[5].Output;
    EXPECT_EQ(status[1].substr(0, 1), "6") << "the driver's line status";
    EXPECT_EQ(status[2], "1234");
    EXPECT_EQ(result.Commands[6].Output, text + text);
}

}  // namespace
