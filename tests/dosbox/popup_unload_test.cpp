// A kind-1 pop-up that ends POPTEST (tests/fixtures/popup): the resident
// copy unloads itself when all its hooks are on top, and stays, disarmed,
// when another program has hooked over one of them.  Either way the
// interrupted program resumes with the pop-up's registers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/dosbox/dosbox_harness.h"

namespace {

const char kEndingRun[] =
    "runs new=0001 stack=own pack=interrupted\r\n"
    "saw AX=1111 BX=2222 CX=3333 DX=4444 BP=5555 SI=6666 DI=7777 DS=8888 ES=9999\r\n"
    "inside countdown=0000 requested=0001 armed=0001 busy=0000 switched=0001\r\n"
    "after AX=A1A1 BX=B2B2 CX=C3C3 DX=D4D4 BP=B5B5 SI=5656 DI=D7D7 DS=D8D8 ES=E9E9\r\n"
    "kept A0A0 B0B0 C0C0 D0D0 B9B9 5151 D1D1 FS=F5F5 OF=0000 DF=0000\r\n"
    "state countdown=0000 requested=0000 armed=0000 busy=0000\r\n";

bool HasBlockOf(const std::string& chain, const std::string& name) { return chain.find(" " + name + "\r\n") != std::string::npos; }

// Vectors, memory chain and environment are as before the installation.
TEST(PopupUnload, APopupThatEndsTheProgramUnloadsIt) {
    DosBoxRun run("PopupUnload.Unloads");
    run.AddProgram("poptest.com");
    run.AddProgram("restest.com");
    run.AddProgram("mcbwalk.com");
    run.Command("RESTEST VECTORS");
    run.Command("MCBWALK");
    run.Command("POPTEST INSTALL 1 END");
    run.Command("MCBWALK");
    run.Command("POPTEST HIT");
    run.Command("RESTEST VECTORS");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 7u);
    ASSERT_EQ(std::count(result.Commands[0].Output.begin(), result.Commands[0].Output.end(), '\n'), 256);
    EXPECT_TRUE(HasBlockOf(result.Commands[3].Output, "POPTEST")) << result.Commands[3].Output;
    EXPECT_EQ(result.Commands[4].Output, std::string(kEndingRun) + "INT 61h unhooked\r\n");
    EXPECT_EQ(result.Commands[4].ErrorLevel, 0);
    EXPECT_EQ(result.Commands[5].Output, result.Commands[0].Output);
    EXPECT_EQ(result.Commands[6].Output, result.Commands[1].Output);
}

// MARKTIMR hooks INT 08h over POPTEST: unloading is refused, the hooks and
// the memory stay, and the pop-up cannot start again.
TEST(PopupUnload, AProgramHookedOverItKeepsItResidentAndDisarmed) {
    DosBoxRun run("PopupUnload.HookedOver");
    run.AddProgram("poptest.com");
    run.AddProgram("restest.com");
    run.AddProgram("mcbwalk.com");
    run.AddProgram("marktimr.com");
    run.Command("POPTEST INSTALL 1 END");
    run.Command("MARKTIMR C", false);
    run.Command("RESTEST VECTORS");
    run.Command("POPTEST HIT");
    run.Command("POPTEST HIT");
    run.Command("RESTEST VECTORS");
    run.Command("MCBWALK");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 6u);
    EXPECT_EQ(result.Commands[2].Output, std::string(kEndingRun) + "INT 61h hooked\r\n");
    const std::string& again = result.Commands[3].Output;
    EXPECT_EQ(again.substr(0, again.find("\r\n")), "runs new=0000 stack=own pack=interrupted");
    EXPECT_NE(again.find("after AX=1111 BX=2222 CX=3333 DX=4444 BP=5555 SI=6666 DI=7777 DS=8888 ES=9999\r\n"),
              std::string::npos)
        << again;
    EXPECT_NE(again.find("state countdown=0000 requested=0000 armed=0000 busy=0000\r\nINT 61h hooked\r\n"),
              std::string::npos)
        << again;
    EXPECT_EQ(result.Commands[4].Output, result.Commands[1].Output);
    EXPECT_TRUE(HasBlockOf(result.Commands[5].Output, "POPTEST")) << result.Commands[5].Output;
    EXPECT_TRUE(HasBlockOf(result.Commands[5].Output, "MARKTIMR")) << result.Commands[5].Output;
}

}  // namespace
