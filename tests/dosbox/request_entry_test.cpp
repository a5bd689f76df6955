// The request entry layer and CallPreviousHandler, by real interrupts.
#include <gtest/gtest.h>

#include "tests/dosbox/dosbox_harness.h"

TEST(RequestEntry, FastPathLowerCallsPassThroughAndNesting) {
    DosBoxRun run("RequestEntry.All");
    run.AddProgram("entrytst.com");
    run.Command("ENTRYTST");
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands[0].ErrorLevel, 0);
    // Columns: AX BX CX DX SI DI BP DS ES, carry, zero; then what the echo
    // driver saw: its interrupt flag on entry and the flags word on its
    // stack.  The caller's INT pushed 0243h (interrupts, zero, carry).  The
    // echo driver inverts AX and BX, adds 1 to CX, sets BP to ABCDh, carry
    // on, zero off.
    //
    // A pass-through enters the driver with interrupts on.  A lower call
    // enters it with interrupts off, as INT does, but leaves on its stack
    // what INT would have pushed inside the request: interrupts on (a
    // driver that waits with those flags must get its interrupts), the
    // arithmetic flags from the frame.
    EXPECT_EQ(result.Commands[0].Output,
              // Port 1 is in pass-through: the lower driver answers the caller.
              "fast FEFF FF0F 0006 0001 0123 0456 ABCD 1234 5678 C1 Z0 I1 S0243\r\n"
              // A port above 24 passes too, with DX untouched.
              "high FEFF FF0F 0006 0019 0123 0456 ABCD 1234 5678 C1 Z0 I1 S0243\r\n"
              // A lower call: CX set before it, DI after it, flags from the driver.
              "lower BFFF FF0F 1112 0000 0123 2222 ABCD 1234 5678 C1 Z1 I0 S0243\r\n"
              // A changed frame handed on: the lower driver sees SI = 3333h.
              "pass BEFF FF0F 0006 0000 3333 0456 ABCD 1234 5678 C1 Z0 I1 S0243\r\n"
              // The lower driver's own INT 14h is served while the outer
              // request waits inside the entry, and the outer one completes.
              "nested BDBD FF0F 0006 0000 0123 0456 ABCD 1234 5678 C1 Z1 I0 S0243\r\n"
              "inner BFFF\r\n"
              // The high halves of EAX, EBX, ECX, EDX, ESI, EDI and EBP, and
              // FS, come back as the caller had them when the request is
              // answered or handed on.  A lower call (after a far-memory
              // read) gives the lower driver the frame's high halves, the
              // caller's, and keeps those it returns: this entry replies
              // with the frame, so its caller gets them, FS still its own.
              "wide reply 11A0 11B0 11C0 11D0 11E0 11F0 1110 1357\r\n"
              "wide lower 11A1 11B1 11C1 11D1 11E1 11F1 1111 1357\r\n"
              "wide driver 11A0 11B0 11C0 11D0 11E0 11F0 1110\r\n"
              "wide pass 11A0 11B0 11C0 11D0 11E0 11F0 1110 1357\r\n"
              // SoftwareInterrupt loads and stores the high halves too.
              "soft back 22A1 22B1 22C1 22D1 22E1 22F1 2211\r\n"
              "soft driver 22A0 22B0 22C0 22D0 22E0 22F0 2210\r\n");
}
