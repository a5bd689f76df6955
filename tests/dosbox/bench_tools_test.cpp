// The bench's own tools: FASTLOW's fixed answers, which the bench's
// registers over it rely on, and both drivers installing over it; STKDEPTH
// reading a driver's request stacks level by level, where they are linked
// and where XIRVAT PORTS=n moves them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tavrix/dos/request_stacks.h"
#include "tests/dosbox/program_output.h"
#include "xirvat/dos/request_stacks.h"
#include "xirvat/xirvat_state.h"

namespace {

struct FixedAnswer {
    std::string Call;
    std::vector<std::pair<std::string, std::string>> Expected;  // item of INT14's answer, how its value starts
};

// The addresses of the symbols in a driver's map file.
std::map<std::string, unsigned> MapSymbols(const std::string& driver) {
    std::string map = DosProgramPath(driver + ".com");
    map.replace(map.size() - 4, 4, ".map");
    std::ifstream file(map);
    std::map<std::string, unsigned> symbols;
    for (std::string address, name; file >> address;) {
        if (address.size() < 6 || address.rfind("0x", 0) != 0 || !(file >> name)) continue;
        symbols[name] = static_cast<unsigned>(std::stoul(address.substr(2), nullptr, 16));
    }
    return symbols;
}

// "$hhhh $hhhh", STKDEPTH's bounds.
std::string Bounds(unsigned start, unsigned end) {
    char text[16];
    std::snprintf(text, sizeof text, "$%04X $%04X", start, end);
    return text;
}

// RequestStacksStart and RequestStacksEnd in the map file.
std::string StackBounds(const std::string& driver) {
    std::map<std::string, unsigned> symbols = MapSymbols(driver);
    if (!symbols.count("RequestStacksStart") || !symbols.count("RequestStacksEnd")) return "";
    return Bounds(symbols["RequestStacksStart"], symbols["RequestStacksEnd"]);
}

// The bytes STKDEPTH SHOW found used on a level, -1 without that line;
// the level's size goes to size.
int LevelUse(const std::string& output, int number, int* size = nullptr) {
    std::istringstream words(output);
    for (std::string word; words >> word;) {
        int n, bytes, of;
        std::string ofWord;
        if (word == "level" && words >> n >> bytes >> ofWord >> of && n == number) {
            if (size) *size = of;
            return bytes;
        }
    }
    return -1;
}

}  // namespace

TEST(FastLow, AnswersEveryCallAtOnceAndBothDriversInstallOverIt) {
    const std::vector<FixedAnswer> answers = {
        {"AX=0300 ENTRY=9", {{"AX", "61B0"}, {"ENTRY", "EB 07 90 90 90 90 54 19 1B"}}},
        {"AX=0141", {{"AX", "60B0"}}},
        {"AX=0200", {{"AX", "0041"}}},
        {"AX=0400", {{"AX", "1954"}, {"BX", "051B"}}},
        {"AX=0601 BX=1111 CX=2222 DX=0003", {{"AX", "0008"}, {"BX", "0100"}, {"CX", "0001"}, {"DX", "0000"}}},
        {"AX=0602 SI=1234", {{"AX", "0001"}, {"BX", "D000"}, {"CX", "0008"}, {"SI", "0000"}}},
        {"AX=0600 BX=1111", {{"AX", "0600"}, {"BX", "1111"}}},
        {"AX=0A00", {{"AX", "0001"}}},
        {"AX=0C00 CX=1234", {{"AX", "0041"}, {"CX", "1207"}}},
        {"AX=0E00 CX=0040", {{"AX", "0040"}}},
        {"AX=0F01 BX=BUF CX=0001 BUF=z SHOWBUF=1", {{"AX", "0000"}, {"BUF", "7A"}}},
        {"AX=1200", {{"AX", "0400"}}},
        {"AX=1401", {{"AX", "0041"}}},
        {"AX=1900 CX=0040", {{"AX", "0040"}}},
        {"AX=1B00 CX=0013 SHOWBUF=19 TEXT=@6:@4",
         {{"AX", "0013"}, {"BX", "0400"}, {"BUF", "13 00 05 01"}}},
        {"AX=1B01 CX=0008 SHOWBUF=10 BUFHEX=FFFFFFFFFFFFFFFFFFFF", {{"AX", "0008"}}},
        {"AX=2000 BX=1234 CX=5678", {{"AX", "2000"}, {"BX", "1234"}, {"CX", "5678"}}},
    };
    DosBoxRun run("FastLow.Answers");
    for (const char* program : {"fastlow.com", "int14.com", "tavrix.com", "xirvat.com"}) run.AddProgram(program);
    run.Command("FASTLOW");
    for (const FixedAnswer& answer : answers) run.Command("INT14 " + answer.Call);
    run.Command("TAVRIX");
    run.Command("XIRVAT");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), answers.size() + 3);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0) << result.Commands[0].Output;

    for (size_t i = 0; i < answers.size(); ++i) {
        const std::string& output = result.Commands[i + 1].Output;
        std::map<std::string, std::string> answer = Answer(output);
        for (const auto& [item, value] : answers[i].Expected) {
            EXPECT_EQ(answer[item].substr(0, value.size()), value) << answers[i].Call << "\n" << output;
        }
    }
    // The whole block: revisions 5 and 1, the text's address, buffers of
    // 1024 bytes all free, 80 by 25, 9600 bit/s; the text itself.
    const std::string& info = result.Commands[15].Output;
    std::string block = Answer(info)["BUF"];
    ASSERT_EQ(block.size(), 19u * 3 - 1) << info;
    EXPECT_EQ(block.substr(8 * 3), "00 04 00 04 00 04 00 04 50 19 E0");
    EXPECT_NE(Answer(info)["TEXT"].find("FASTLOW"), std::string::npos) << info;
    // Eight bytes asked for: the two after them untouched.
    EXPECT_EQ(Answer(result.Commands[16].Output)["BUF"].substr(8 * 3), "FF FF");

    const DosCommandResult& tavrix = result.Commands[answers.size() + 1];
    EXPECT_EQ(tavrix.ErrorLevel, 0) << tavrix.Output;
    EXPECT_NE(tavrix.Output.find("Tavrix Installed OK"), std::string::npos) << tavrix.Output;
    const DosCommandResult& xirvat = result.Commands[answers.size() + 2];
    EXPECT_EQ(xirvat.ErrorLevel, 0) << xirvat.Output;
    EXPECT_NE(xirvat.Output.find("Ident: FASTLOW"), std::string::npos) << xirvat.Output;
    EXPECT_NE(xirvat.Output.find("Tavrix Installed OK"), std::string::npos) << xirvat.Output;
}

// Level 1 is the outer request's stack, level 2 a nested one's.  SHOW's
// own ControlCall runs on level 1, so a bare fill shows a little use
// there; a translated 1Bh goes deeper, and only a nested call reaches
// level 2.
TEST(StackDepth, ShowsEachLevelsDeepestUseSinceTheFill) {
    std::string bounds = StackBounds("tavrix");
    ASSERT_EQ(bounds.size(), 11u) << bounds;
    DosBoxRun run("StackDepth.Levels");
    for (const char* program : {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com", "int14.com", "stkdepth.com"}) {
        run.AddProgram(program);
    }
    run.Command("DIGIFIX", false);
    run.Command("TAVRIX", false);
    run.Command("PORTMODE 0 FOSSIL", false);
    run.Command("STKDEPTH FILL " + bounds);                     // 0
    run.Command("STKDEPTH SHOW " + bounds);                     // 1
    run.Command("INT14 AX=1B00 CX=0013", false);
    run.Command("STKDEPTH SHOW " + bounds);                     // 2
    run.Command("FIXCTL NEST $12 $1B00 0 0 0", false);
    run.Command("INT14 AX=1B00 CX=0013", false);
    run.Command("STKDEPTH SHOW " + bounds);                     // 3
    run.Command("STKDEPTH FILL " + bounds);                     // 4
    run.Command("STKDEPTH SHOW " + bounds);                     // 5
    run.Command("STKDEPTH SHOW $0100 $0182");                   // 6
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);

    auto level = [&](int command, int number) { return LevelUse(result.Commands[command].Output, number); };
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    int size = 0;
    LevelUse(result.Commands[1].Output, 2, &size);
    EXPECT_EQ(size, RequestStacksOf<tavrix::TavrixState>::kSize) << "each level the driver's own size";
    int controlCall = level(1, 1);
    EXPECT_GT(controlCall, 0) << result.Commands[1].Output;
    EXPECT_EQ(level(1, 2), 0);
    EXPECT_GT(level(2, 1), controlCall) << result.Commands[2].Output;
    EXPECT_EQ(level(2, 2), 0);
    EXPECT_EQ(level(3, 1), level(2, 1));
    EXPECT_GT(level(3, 2), 0) << result.Commands[3].Output;
    // A new fill forgets what came before.
    EXPECT_EQ(level(5, 1), controlCall);
    EXPECT_EQ(level(5, 2), 0);
    EXPECT_EQ(result.Commands[6].ErrorLevel, 1) << "levels whose tops are not doubleword aligned";
}

// With PORTS=1 the stacks follow the one output area kept, at the next
// doubleword, inside the resident image: requests, lower calls, a call
// nested in one and the flushes use them there.
TEST(StackDepth, XirvatWithOnePortUsesTheStacksAfterItsOneArea) {
    std::map<std::string, unsigned> symbols = MapSymbols("xirvat");
    ASSERT_TRUE(symbols.count("DriverState") && symbols.count("RequestStacksStart") && symbols.count("RequestStacksEnd"));
    unsigned areaEnd = symbols["DriverState"] + offsetof(xirvat::XirvatState, OutputAreas) + sizeof(xirvat::PortOutputArea);
    unsigned start = (areaEnd + 3) & ~3u;
    unsigned end = start + symbols["RequestStacksEnd"] - symbols["RequestStacksStart"];
    ASSERT_LT(end, symbols["RequestStacksStart"]) << "moved below where they are linked";
    std::string moved = Bounds(start, end);
    std::string text;  // printable, and more than one block write
    for (int i = 0; i < 300; ++i) text += static_cast<char>(0x20 + i * 7 % 95);
    DosBoxRun run("StackDepth.OnePort");
    for (const char* program : {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com", "int14.com", "stkdepth.com",
                                "digisend.com"}) {
        run.AddProgram(program);
    }
    run.AddFile("TEXT.TXT", text);
    run.Command("FOSSFIX", false);
    run.Command("XIRVAT PORTS=1", false);
    run.Command("PORTMODE 0 DIGI", false);
    run.Command("STKDEPTH FILL " + moved);                     // 0
    run.Command("STKDEPTH SHOW " + moved);                     // 1
    run.Command("FIXCTL FEED 0 IJ", false);
    run.Command("FIXCTL NEST $02 $0300 $1234 0 0", false);
    run.Command("INT14 AX=0200");                              // 2: a status call nested in its receive
    run.Command("FIXCTL NESTED");                              // 3
    run.Command("STKDEPTH SHOW " + moved);                     // 4
    run.Command("DIGISEND 0 TEXT.TXT", false);
    run.Command("FIXCTL TX 0");                                // 5
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 6u);

    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    int size = 0;
    EXPECT_GT(LevelUse(result.Commands[1].Output, 1, &size), 0) << result.Commands[1].Output;
    EXPECT_EQ(size, RequestStacksOf<xirvat::XirvatState>::kSize);
    EXPECT_EQ(Answer(result.Commands[2].Output)["AX"].substr(2, 2), "49") << result.Commands[2].Output;
    // NESTED: AX BX CX DX BP SI DI DS ES FL as the nested call returned.
    std::istringstream nested(result.Commands[3].Output);
    std::vector<std::string> words{std::istream_iterator<std::string>(nested), std::istream_iterator<std::string>()};
    ASSERT_EQ(words.size(), 11u) << result.Commands[3].Output;
    EXPECT_EQ(words[1].substr(0, 1), "6") << "answered by the driver, not refused";
    EXPECT_EQ(words[2], "1234");
    EXPECT_GT(LevelUse(result.Commands[4].Output, 2), 0) << result.Commands[4].Output;
    EXPECT_EQ(result.Commands[5].Output, text);
}

