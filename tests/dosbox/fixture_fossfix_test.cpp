// FOSSFIX, the FOSSIL driver stand-in: the signature at its INT 14h
// entry, the information block and identification text from its command
// line, a block write told to take fewer characters than offered, and the
// calls chirrup makes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/dosbox/program_output.h"

namespace {

// Bytes first to last of a BUF, MEM or ENTRY line, as they are printed.
std::string Bytes(const std::string& line, size_t first, size_t last) {
    std::istringstream words(line);
    std::vector<std::string> bytes;
    std::string word;
    words >> word;  // the label
    if (line.rfind("MEM", 0) == 0) words >> word;
    while (words >> word) bytes.push_back(word);
    std::string picked;
    for (size_t i = first; i <= last; ++i) picked += (picked.empty() ? "" : " ") + (i < bytes.size() ? bytes[i] : "??");
    return picked;
}

}  // namespace

TEST(FossFix, SignatureInformationBlockAndIdent) {
    const std::string ff20 = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
    DosBoxRun run("FossFix.InfoBlock");
    run.AddProgram("fossfix.com");
    run.AddProgram("int14.com");
    run.Command("FOSSFIX REV=27 INSIZE=2048 OUTSIZE=1024 ID=Tavrix test FOSSIL");       // 0
    run.Command("INT14 AX=0300 DX=0000 ENTRY=9");                                        // 1
    run.Command("INT14 AX=1B00 CX=0013 DX=0000 SHOWBUF=20 TEXT=@6:@4 BUFHEX=" + ff20);   // 2
    run.Command("INT14 AX=1B00 CX=0008 DX=0000 SHOWBUF=12 BUFHEX=" + ff20);              // 3
    run.Command("FOSSFIX ID=\\00Hidden");                                                // 4
    run.Command("INT14 AX=1B00 CX=0013 DX=0000 TEXT=@6:@4 SHOW=@6:@4:3");                // 5
    run.Command("FOSSFIX ID=");                                                          // 6
    run.Command("INT14 AX=1B00 CX=0013 DX=0000 TEXT=@6:@4 SHOW=@6:@4:1");                // 7
    run.Command("FOSSFIX REV=300");                                                      // 8
    run.Command("FOSSFIX INSIZE=big");                                                   // 9
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 10u);
    EXPECT_EQ(result.Commands[0].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[0].Output, "FOSSFIX: FOSSIL revision 5, driver revision 27, ident \"Tavrix test FOSSIL\"\r\n");

    // 1954h at offset 6 of the handler, then the highest function, 1Bh.
    EXPECT_EQ(Bytes(Line(result.Commands[1].Output, "ENTRY"), 6, 8), "54 19 1B");

    const std::string& info = result.Commands[2].Output;
    EXPECT_EQ(Register(info, "AX"), "0013");
    std::string block = Line(info, "BUF");
    EXPECT_EQ(Bytes(block, 0, 3), "13 00 05 1B");  // size 19, FOSSIL revision 5, driver revision 27
    EXPECT_EQ(Bytes(block, 8, 15), "00 08 00 08 00 04 00 04");  // 2048 in, all free; 1024 out, all free
    EXPECT_EQ(Bytes(block, 19, 19), "FF") << "the block is 19 bytes";
    EXPECT_EQ(Line(info, "TEXT"), "TEXT @6:@4 Tavrix test FOSSIL");
    // A shorter buffer gets only what fits.
    EXPECT_EQ(Register(result.Commands[3].Output, "AX"), "0008");
    EXPECT_EQ(Bytes(Line(result.Commands[3].Output, "BUF"), 8, 9), "FF FF");

    // A text that begins with a zero byte, and an empty one.
    EXPECT_EQ(result.Commands[4].Output, "FOSSFIX: FOSSIL revision 5, driver revision 1, ident \"\"\r\n");
    EXPECT_EQ(Line(result.Commands[5].Output, "TEXT"), "TEXT @6:@4 ");
    EXPECT_EQ(Line(result.Commands[5].Output, "MEM"), "MEM @6:@4 00 48 69");
    EXPECT_EQ(Line(result.Commands[7].Output, "MEM"), "MEM @6:@4 00");

    EXPECT_EQ(result.Commands[8].ErrorLevel, 1);
    EXPECT_EQ(result.Commands[8].Output, "FOSSFIX: bad parameter REV=300\r\n");
    EXPECT_EQ(result.Commands[9].ErrorLevel, 1);
}

// Status words: 0008h always, 0100h data waiting, 2000h room to send,
// 4000h nothing left to send, 0080h carrier.
TEST(FossFix, ShortBlockWriteAndTheCallsChirrupMakes) {
    struct Step {
        std::string Command;
        std::string AX;  // empty: not an INT14 call
    };
    const std::vector<Step> steps = {
        {"INT14 AX=0400 DX=0001", "1954"},
        {"FIXCTL FEED 1 hi", ""},
        {"FIXCTL CARRIER 1 2", ""},
        {"INT14 AX=0300 DX=0001", "6188"},
        {"INT14 AX=0C00 DX=0001", "0068"},
        {"INT14 AX=0200 DX=0001", "0068"},
        {"INT14 AX=1800 CX=0010 DX=0001", "0001"},
        {"INT14 AX=0300 DX=0001", "6008"},  // both read: the carrier is gone
        // Nothing waits: the receive waits for a key typed four ticks later.
        {"FIXCTL OPTION 1 3 4", ""},
        {"FIXCTL FEED 1 z", ""},
        {"INT14 AX=0200 DX=0001", "007A"},
        {"FIXCTL OPTION 1 1 5", ""},
        {"INT14 AX=1900 CX=000A DX=0001 BUF=0123456789", "0005"},
        {"INT14 AX=0141 DX=0001", "2008"},
        {"FIXCTL OPTION 1 1 65535", ""},
        {"INT14 AX=1900 CX=0003 DX=0001 BUF=xyz", "0003"},
        // A line that takes nothing: what is sent stays in the buffer.
        {"FIXCTL OPTION 1 2 0", ""},
        {"INT14 AX=1900 CX=0003 DX=0001 BUF=uvw", "0003"},
        {"INT14 AX=1B00 CX=0013 DX=0001 SHOWBUF=16", "0013"},
        {"INT14 AX=0600 DX=0001", "0600"},
        {"INT14 AX=0601 DX=0001", "0601"},
        {"FIXCTL TX 1", ""},
    };
    DosBoxRun run("FossFix.Calls");
    run.AddProgram("fossfix.com");
    run.AddProgram("int14.com");
    run.AddProgram("fixctl.com");
    run.Command("FOSSFIX", false);
    for (const Step& step : steps) run.Command(step.Command);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(result.Commands[i].ErrorLevel, 0) << steps[i].Command;
        if (!steps[i].AX.empty()) {
            EXPECT_EQ(Register(result.Commands[i].Output, "AX"), steps[i].AX) << steps[i].Command;
        }
    }
    EXPECT_EQ(Register(result.Commands[0].Output, "BX"), "051B");  // revision 5, functions up to 1Bh
    // The output buffer holds 256; xyz and uvw wait in it, as no call came
    // between xyz and the line's stop.
    EXPECT_EQ(Bytes(Line(result.Commands[18].Output, "BUF"), 12, 15), "00 01 FA 00");
    EXPECT_EQ(result.Commands.back().Output, "01234Axyzuvw");
}
