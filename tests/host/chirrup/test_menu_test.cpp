#include "chirrup/test_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/host/chirrup/scripted_link.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

namespace {

const std::string kMenu =
    "\r\nFossil Test Program:\r\n"
    "  1. Echo back test\r\n"
    "  2. Block Output Test\r\n"
    "  3. Block Input Test\r\n"
    "  4. Get current line status\r\n"
    "  5. Drop DTR test (this will hang you up)\r\n"
    "  Q. Quit Chirrup\r\n";
const std::string kMenuCalls = "TTTTTTT";  // one write per menu line
const std::string kEchoIntro = "This test should echo keystrokes until you press ESC\r\n";
const std::string kBlockInputIntro =
    "Block Input Test.  For this test, we will delay about 10 seconds\r\n"
    "All data typed during this time should buffer up and be displayed\r\n"
    "at the end of the test\r\n"
    "Test Starting - NOW! (type a few characters - they won't echo)"
    "\r\nTest Complete.  The following was received\r\n";
const std::string kDropDtrQuestion = "Drop DTR test:\r\n This will hang you up, are you sure? ";

std::string Menus(int count) {
    std::string menus;
    for (int i = 0; i < count; ++i) menus += kMenu;
    return menus;
}

std::string Repeat(const std::string& s, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += s;
    return result;
}

std::string BlockOutput() {
    std::string text = "This tests the output block functions and current handshaking\r\n";
    for (int n = 1; n <= 100; ++n) text += "TestBlock output line #" + std::to_string(n) + "\r\n";
    return text + "Test complete, press a key\r\n";
}

class TestMenuTest : public ::testing::Test {
protected:
    static constexpr uint16_t kFossilPort = 2;

    void SetUp() override {
        SimMemoryClear();
        SimRuntimeReset();
    }

    void Run() {
        TestMenu menu(link, kFossilPort);
        try {
            menu.Run();
        } catch (const ScriptedLink::OutOfKeys&) {
            ADD_FAILURE() << "the dialogue waits for a key the caller never typed";
        }
        testRegisters = menu.TestRegisters();
        ExpectConsoleMirrorsEverySend();
    }

    // The local console shows what the caller is sent, in the same order,
    // each piece before the driver gets it, and nothing else.
    void ExpectConsoleMirrorsEverySend() {
        EXPECT_EQ(SimRuntime().Console, link.Sent);
        size_t shown = 0;
        for (const ScriptedLink::Event& call : link.Calls) {
            if (call.Kind == 'T' || call.Kind == 'C') shown += call.Bytes.size();
            EXPECT_EQ(call.ConsoleLength, shown) << "call " << call.Kind << " \"" << call.Bytes << '"';
        }
    }

    std::vector<ScriptedLink::Event> CallsOfKind(char kind) const {
        std::vector<ScriptedLink::Event> calls;
        for (const ScriptedLink::Event& call : link.Calls) {
            if (call.Kind == kind) calls.push_back(call);
        }
        return calls;
    }

    ScriptedLink link;
    RegisterFrame testRegisters{};
};

TEST_F(TestMenuTest, QuitEndsAtOnceWithNothingMoreSent) {
    for (const char* key : {"q", "Q"}) {
        link = ScriptedLink();
        SetUp();
        link.Type(key);
        Run();
        EXPECT_EQ(link.Sent, kMenu);
        // The choice, the carrier test of the menu wait and the one after the branch.
        EXPECT_EQ(link.Kinds(), kMenuCalls + "RSS");
        EXPECT_TRUE(SimRuntime().Waits.empty());
    }
}

TEST_F(TestMenuTest, BlanksAndControlCharactersAreIgnoredWhileTheCarrierIsThere) {
    link.Type(std::string(" \t\r\n\0\x1b\x7f", 7));
    link.Type("q");
    Run();
    // 7Fh is above the blank: it is taken and has no branch.
    EXPECT_EQ(link.Sent, Menus(2));
    EXPECT_EQ(link.Kinds(), kMenuCalls + Repeat("RS", 7) + "S" + kMenuCalls + "RSS");
}

TEST_F(TestMenuTest, ChoicesWithoutABranchSendTheMenuAgain) {
    link.Type("7a\x80\xff\x85" "0Q");
    Run();
    EXPECT_EQ(link.Sent, Menus(7));
}

TEST_F(TestMenuTest, NoticeThenTheMenuAtOnce) {
    link.Type("!q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + "CHIRRUP is part of the Tavrix system\r\n" + kMakerNotice + kMenu);
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RS" + "TT" + "S" + kMenuCalls + "RSS");
    EXPECT_EQ(std::string(kMakerNotice).find('\r'), std::string::npos);
}

TEST_F(TestMenuTest, EchoSendsBackEachKeyUpToAndIncludingEscape) {
    link.Type("1ab\r\x1b" "q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kEchoIntro + "ab\r\x1b" + kMenu);
    // Each key is echoed as it comes; after ESC the carrier is not asked again
    // until the branch is over.
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RS" + "T" + "RCS" "RCS" "RCS" "RC" + "S" + kMenuCalls + "RSS");
}

TEST_F(TestMenuTest, EchoStopsWhenTheCarrierGoes) {
    link.CarrierLostAfterReads(3);
    link.Type("1abc");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kEchoIntro + "ab");
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RS" + "T" + "RCS" "RCS" + "S");
}

TEST_F(TestMenuTest, CarrierLostAtTheMenuTakesTheKeyAndEndsAfterItsBranch) {
    link.CarrierLostAfterReads(1);
    link.Type("\x01");
    Run();
    EXPECT_EQ(link.Sent, kMenu);
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RSS");

    // A branch runs to its end whatever the carrier does.
    link = ScriptedLink();
    SetUp();
    link.CarrierLostAfterReads(1);
    link.Type("2z");
    Run();
    EXPECT_EQ(link.Sent, kMenu + BlockOutput());
    EXPECT_EQ(link.Kinds().substr(link.Kinds().size() - 2), "RS");
}

TEST_F(TestMenuTest, WithoutCarrierFromTheStartTheFirstKeyIsTaken) {
    link.CarrierLostAfterReads(0);
    link.Type("\r");
    Run();
    EXPECT_EQ(link.Sent, kMenu);

    link = ScriptedLink();
    SetUp();
    link.CarrierLostAfterReads(0);
    link.Type("1xy");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kEchoIntro + "x");
}

TEST_F(TestMenuTest, BlockOutputSendsAHundredLinesPausesAndWaitsForAKey) {
    link.Type("2zq");
    Run();
    EXPECT_EQ(link.Sent, kMenu + BlockOutput() + kMenu);
    std::vector<ScriptedLink::Event> writes = CallsOfKind('T');
    ASSERT_EQ(writes.size(), 7u + 1 + 100 + 1 + 7);
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(writes[7 + n].Bytes, "TestBlock output line #" + std::to_string(n) + "\r\n");
        EXPECT_EQ(writes[7 + n].Waits, 0u);
    }
    EXPECT_EQ(SimRuntime().Waits, std::vector<uint16_t>{1000});
    EXPECT_EQ(writes[108].Waits, 1u);  // the prompt comes after the pause
    std::vector<ScriptedLink::Event> reads = CallsOfKind('R');
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[1].Bytes, "z");  // the key after the prompt is not a menu choice
}

TEST_F(TestMenuTest, BlockInputShowsWhatArrivedDuringThePause) {
    link.Type("3");
    link.Type("AB\r");
    link.BlockEnd();
    link.Type("q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kBlockInputIntro + "AB^M" + "\r\nTotal of 3character(s)\r\n" + kMenu);
    EXPECT_EQ(SimRuntime().Waits, std::vector<uint16_t>{10000});
    std::vector<ScriptedLink::Event> blocks = CallsOfKind('B');
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Waits, 1u);
    // After the four intro texts, before the result; each byte shown by one
    // character write, a control character by two.
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RS" + "TTTT" + "B" + "T" + "CCCC" + "T" + "S" + kMenuCalls + "RSS");
}

TEST_F(TestMenuTest, BlockInputWithNothingTyped) {
    link.Type("3");
    link.BlockEnd();
    link.Type("q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kBlockInputIntro + "\r\nTotal of 0character(s)\r\n" + kMenu);
}

TEST_F(TestMenuTest, BlockInputShowsControlCharactersWithACaretAndOtherBytesAsTheyAre) {
    link.Type("3");
    link.Type(std::string("\0\x01\x1b\x1f \x7e\x7f\x80\xff", 9));
    link.BlockEnd();
    link.Type("q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kBlockInputIntro + "^@^A^[^_ ~\x7f\x80\xff" + "\r\nTotal of 9character(s)\r\n" + kMenu);
}

TEST_F(TestMenuTest, BlockInputTakesAtMost255AndLeavesTheRestQueued) {
    std::string typed;
    for (int i = 0; i < 255; ++i) typed.push_back(static_cast<char>('!' + i % 90));
    link.Type("3");
    link.Type(typed + std::string(45, ' '));  // what the read leaves reaches the menu
    link.BlockEnd();
    link.Type("q");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kBlockInputIntro + typed + "\r\nTotal of 255character(s)\r\n" + kMenu);
    EXPECT_EQ(CallsOfKind('C').size(), 255u);
}

TEST_F(TestMenuTest, LineStatusShowsTheRegistersTheDriverLeft) {
    int calls = 0;
    link.Driver = [&](RegisterFrame& r) {
        ++calls;
        r.AX = calls == 1 ? 0x6088 : 0x6008;
        r.BX = static_cast<uint16_t>(0x1233 + calls);
        r.CX = 0xABCD;
        r.DX = 0x7777;
        r.DS = 0x5A5A;
        r.ES = 0x00E5;
        r.SI = 0xFFFF;
        r.DI = 0x0D1D;
        r.BP = 0xB0B0;
        r.Flags = 0x0246;
    };
    link.Type("44q");
    Run();
    const std::string status = "Get Line Status:\r\n";
    EXPECT_EQ(link.Sent, kMenu + status + "Status:         ax=6088 bx=1234 cx=ABCD dx=7777 ds=5A5A es=00E5 si=FFFF\r\n" +
                             kMenu + status + "Status:         ax=6008 bx=1235 cx=ABCD dx=7777 ds=5A5A es=00E5 si=FFFF\r\n" +
                             kMenu);
    std::vector<ScriptedLink::Event> raw = CallsOfKind('X');
    ASSERT_EQ(raw.size(), 2u);
    // The first call: all zero but AX and DX.
    RegisterFrame first{};
    first.AX = 0x0300;
    first.DX = kFossilPort;
    EXPECT_EQ(std::memcmp(&raw[0].In, &first, sizeof first), 0);
    // The second: AX and DX set again, the rest as the first call left it.
    RegisterFrame second = raw[0].Out;
    second.AX = 0x0300;
    second.DX = kFossilPort;
    EXPECT_EQ(std::memcmp(&raw[1].In, &second, sizeof second), 0);
    EXPECT_EQ(std::memcmp(&testRegisters, &raw[1].Out, sizeof testRegisters), 0);
}

TEST_F(TestMenuTest, DropDtrAnsweredYesLowersDtrForHalfASecond) {
    for (const char* reply : {"y", "Y", "\x98"}) {  // 98h is y with diaeresis
        link = ScriptedLink();
        SetUp();
        link.Driver = [](RegisterFrame& r) { r.BX = 0x1111; };
        link.Type(std::string("45") + reply + "q");
        Run();
        EXPECT_EQ(link.Sent, kMenu + "Get Line Status:\r\nStatus:         ax=0300 bx=1111 cx=0000 dx=0002 ds=0000 es=0000 si=0000\r\n" +
                                 kMenu + kDropDtrQuestion + kMenu)
            << reply;
        std::vector<ScriptedLink::Event> raw = CallsOfKind('X');
        ASSERT_EQ(raw.size(), 3u);
        EXPECT_EQ(raw[1].In.AX, 0x0600);
        EXPECT_EQ(raw[2].In.AX, 0x0601);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(raw[i].In.DX, kFossilPort);
            EXPECT_EQ(raw[i].In.BX, 0x1111);  // kept from the status call
        }
        EXPECT_EQ(SimRuntime().Waits, std::vector<uint16_t>{500});
        EXPECT_EQ(raw[1].Waits, 0u);
        EXPECT_EQ(raw[2].Waits, 1u);
    }
}

TEST_F(TestMenuTest, DroppedDtrThatHangsUpEndsTheProgramAfterTheBranch) {
    link.CarrierLostAfterReads(2);
    link.Type("5y");
    Run();
    EXPECT_EQ(link.Sent, kMenu + kDropDtrQuestion);
    EXPECT_EQ(link.Kinds(), kMenuCalls + "RS" + "TT" + "R" + "XX" + "S");
}

TEST_F(TestMenuTest, DropDtrAnsweredOtherwiseLeavesDtrAlone) {
    for (const char* reply : {"n", "\r", " ", "\x1b", "5"}) {
        link = ScriptedLink();
        SetUp();
        link.Type(std::string("5") + reply + "q");
        Run();
        EXPECT_EQ(link.Sent, kMenu + kDropDtrQuestion + "\r\nDidn't think you wanted to do that\r\n" + kMenu) << reply;
        EXPECT_TRUE(CallsOfKind('X').empty());
        EXPECT_TRUE(SimRuntime().Waits.empty());
    }
}

}  // namespace
