// The drivers' case in DOSBox: the resident manager with the pop-up
// facility linked but nothing registered, watched by probes that POPTEST
// QUIET hooks below it (tests/fixtures/popup).  No key is swallowed, and
// the timer, idle and presence calls go straight on, none of them wrapped.
#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"

namespace {

TEST(PopupUnregistered, NothingIsSwallowedAndTheTimerAndIdleHandlersOnlyPassOn) {
    DosBoxRun run("PopupUnregistered.Quiet");
    run.AddProgram("poptest.com");
    run.AddProgram("restest.com");
    run.Command("RESTEST VECTORS");
    run.Command("POPTEST QUIET");
    run.Command("POPTEST NODE");
    run.Command("RESTEST VECTORS");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 4u);
    // 5Bh scan codes with five shift states each reach the BIOS, wrapped
    // (bit 2); five INT 28h, the ticks and both presence calls pass on
    // with nothing set.
    EXPECT_EQ(result.Commands[1].Output,
              "nothing registered keyboard=01C7 busy=0004 idle=0005 busy=0000 timer=0001 busy=0000 presence=0002\r\n"
              "state countdown=0000 requested=0000 armed=0000 busy=0000\r\n"
              // Registered on Alt-F1: F1 and Ctrl-Alt-F1 go on; Alt-F1 with
              // NumLock on is swallowed and requested; the tick that runs
              // it is wrapped (bit 1).
              "keys keyboard=0002 busy=0004 idle=0000 busy=0000 timer=0000 busy=0000 presence=0000\r\n"
              "pressed countdown=0024 requested=0001 armed=0001 busy=0000\r\n"
              "ran runs=0001 keyboard=0000 busy=0000 idle=0000 busy=0000 timer=0001 busy=0002 presence=0000\r\n"
              "state countdown=0000 requested=0000 armed=0001 busy=0000\r\n"
              // Disarmed: the hot key is swallowed, nothing is requested.
              "disarmed keyboard=0000 busy=0000 idle=0000 busy=0000 timer=0000 busy=0000 presence=0000\r\n"
              "state countdown=0000 requested=0000 armed=0000 busy=0000\r\n");
    // The presence calls go on while the node is not linked, and are
    // answered once it is, every other register kept.
    EXPECT_EQ(result.Commands[2].Output,
              "not linked keyboard=0000 busy=0000 idle=0000 busy=0000 timer=0000 busy=0000 presence=0002\r\n"
              "F0F0 AX=0F0F BX=BBBB CX=CCCC DX=DDDD BP=BEBE SI=5151 DS=kept ES:DI=node next=none 0040:00F0=other\r\n"
              "E0E0 AX=1F1F BX=BBBB CX=CCCC DX=DDDD BP=BEBE SI=5151 DS=kept ES:DI=kept next=none 0040:00F0=node\r\n"
              "linked keyboard=0000 busy=0000 idle=0000 busy=0000 timer=0000 busy=0000 presence=0000\r\n");
    EXPECT_EQ(result.Commands[3].Output, result.Commands[0].Output);
}

}  // namespace
