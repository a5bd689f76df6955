// Pop-up requests in DOSBox: POPTEST (tests/fixtures/popup) stays
// resident with pop-up 1 on Alt-F1, and later POPTEST runs press the key
// (through the resident copy's INT 61h, into the keyboard handler just
// after its read of port 60h: a batch file cannot press keys) and spin
// with known values in every register until the pop-up has changed them.
#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"

namespace {

// A pop-up run as POPTEST HIT prints it: started on its own stack, with
// the RegisterFrame on the interrupted stack holding the interrupted
// registers; the interrupted code resumes with the pop-up's registers and
// its own 32-bit halves, FS and flags.
std::string PopupRun(const char* switched, const char* armedAfter = "0001", const char* hooked = "hooked") {
    return std::string(
               "runs new=0001 stack=own pack=interrupted\r\n"
               "saw AX=1111 BX=2222 CX=3333 DX=4444 BP=5555 SI=6666 DI=7777 DS=8888 ES=9999\r\n"
               "inside countdown=0000 requested=0001 armed=0001 busy=0000 switched=") +
           switched +
           "\r\n"
           "after AX=A1A1 BX=B2B2 CX=C3C3 DX=D4D4 BP=B5B5 SI=5656 DI=D7D7 DS=D8D8 ES=E9E9\r\n"
           "kept A0A0 B0B0 C0C0 D0D0 B9B9 5151 D1D1 FS=F5F5 OF=0000 DF=0000\r\n"
           "state countdown=0000 requested=0000 armed=" +
           armedAfter + " busy=0000\r\nINT 61h " + hooked + "\r\n";
}

DosBoxResult RunAfterInstalling(const std::string& name, const std::vector<std::string>& hits) {
    DosBoxRun run(name);
    run.AddProgram("poptest.com");
    run.Command("POPTEST INSTALL 2 REGS");  // kind 2: needs DOS idle, no context switch
    for (const std::string& hit : hits) run.Command(hit);
    DosBoxResult result = run.Execute();
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Commands.size(), 1 + hits.size());
    if (!result.Commands.empty()) {
        EXPECT_EQ(result.Commands[0].Output, "installed\r\n");
    }
    return result;
}

// The request made with no service busy runs on the next tick; once it
// has ended, the same key requests it again.
TEST(PopupRequest, RunsOnItsOwnStackAndReturnsThePopupsRegisters) {
    DosBoxResult result = RunAfterInstalling("PopupRequest.Registers", {"POPTEST HIT", "POPTEST HIT"});
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[1].Output, PopupRun("0000"));
    EXPECT_EQ(result.Commands[2].Output, PopupRun("0000"));
}

// With the InDOS byte at 1 the ticks only try, and do not count down; DOS
// waiting for input (INT 28h) runs the request.  Kind 0 runs from the
// timer even so.
TEST(PopupRequest, DosBusyHoldsItBackUntilDosIdleRunsIt) {
    DosBoxResult result = RunAfterInstalling("PopupRequest.DosBusy", {"POPTEST HIT IDLE", "POPTEST HIT KIND0"});
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[1].Output,
              "3 ticks countdown=0024 requested=0001 armed=0001 busy=0000\r\n" + PopupRun("0000"));
    EXPECT_EQ(result.Commands[2].Output, PopupRun("0000"));
}

// A busy service (bit 5 set, and the timeout at 3 ticks for speed): the
// request is dropped without running; the next one runs.
TEST(PopupRequest, TicksBlockedByABusyServiceDropIt) {
    DosBoxResult result = RunAfterInstalling("PopupRequest.Blocked", {"POPTEST HIT BLOCKED", "POPTEST HIT"});
    ASSERT_EQ(result.Commands.size(), 3u);
    EXPECT_EQ(result.Commands[1].Output,
              "pressed countdown=0003 requested=0001 armed=0001 busy=0020\r\n"
              "5 ticks countdown=0000 requested=0000 armed=0001 busy=0000\r\n"
              " runs=0000\r\n"
              "INT 61h hooked\r\n");
    EXPECT_EQ(result.Commands[2].Output, PopupRun("0000"));
}

// A kind-1 pop-up runs in the resident program's DOS context: its PSP and
// DTA, break checking off, Ctrl-Break and Ctrl-C ignored, its own
// critical-error handler (failing the call from DOS 3 on, ignoring the
// error on DOS 2), the other vectors as the manager found them.  The
// foreground gets all of its own back.
struct SwitchCase {
    int major, minor;
    const char* criticalAction;
};

class PopupSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(PopupSwitch, AKindOnePopupRunsInTheResidentContextAndTheForegroundGetsItsOwnBack) {
    const SwitchCase& c = GetParam();
    DosBoxRun run("PopupSwitch.Dos" + std::to_string(c.major));
    run.AddProgram("poptest.com");
    run.SetDosVersion(c.major, c.minor);
    run.Command("POPTEST INSTALL 1 DOS");
    if (c.major == 2) run.Command("POPTEST CLEAR2");
    run.Command("POPTEST HIT DOS");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_FALSE(result.Commands.empty());
    const std::string& hit = result.Commands.back().Output;
    std::string expected = PopupRun("0001");
    expected.insert(expected.rfind("INT 61h"),
                    "popup psp=resident dta=resident break=0000\r\n"
                    "02=original 1B=ignore 23=ignore 24=critical 34=original 35=original 36=original 37=original "
                    "38=original 39=original 3A=original 3B=original 3C=original 3D=original 3E=original 3F=original "
                    "75=original\r\n"
                    "critical error AL=" +
                        std::string(c.criticalAction) +
                        " status=0700 again=0000 code 0=0D00\r\n"
                        "back psp=own dta=own break=0001\r\n"
                        "02=foreground 1B=foreground 23=foreground 24=foreground 34=foreground 35=foreground "
                        "36=foreground 37=foreground 38=foreground 39=foreground 3A=foreground 3B=foreground "
                        "3C=foreground 3D=foreground 3E=foreground 3F=foreground 75=foreground\r\n");
    EXPECT_EQ(hit, expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, PopupSwitch,
                         ::testing::Values(SwitchCase{5, 0, "0003"}, SwitchCase{2, 11, "0000"}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return "Dos" + std::to_string(info.param.major);
                         });

}  // namespace
