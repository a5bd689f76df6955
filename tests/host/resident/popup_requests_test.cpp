// Pop-up requests: hot keys, waiting, dispatch from the timer, the
// keyboard service and DOS idle, and dropping.
#include <gtest/gtest.h>

#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "tests/host/resident/popup_machine.h"
#include "tests/platform/sim_dos.h"

namespace {

using Strings = std::vector<std::string>;

// What a pop-up sees of the manager while it runs.
struct Seen {
    uint16_t Countdown = 0xFFFF, Busy = 0xFFFF;
    uint8_t Armed = 0xFF, Requested = 0xFF;
};

class PopupRequestTest : public PopupTest {
protected:
    // Pop-up 1, kind 2 (needs DOS idle, no context switch) on Alt-F1: it
    // notes what it sees and changes every register.
    void RegisterNoting(uint8_t kind = 2) {
        seen = Seen{};
        ASSERT_TRUE(Register(1, kind, kF1, kAlt, [this](RegisterFrame& regs) {
            seen = Seen{PopupCountdown, BusyWord, PopupArmed, PopupRequested[0]};
            regs = RegisterWords(0xA1A1, 0xB2B2, 0xC3C3, 0xD4D4, 0xB5B5, 0x5656, 0xD7D7, 0xD8D8, 0xE9E9, 0x0CD5);
        }));
    }
    bool Waiting() const { return PopupCountdown != 0 && PopupRequested[0] == 1 && RequestedPopup == 1; }
    Seen seen;
};

TEST_F(PopupRequestTest, ARequestWaitsRunsOnTheNextFreeTickAndEnds) {
    RegisterNoting();
    EXPECT_FALSE(Key(kF1, kAlt));  // swallowed
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(PopupCountdown, 36);
    EXPECT_TRUE(Events.empty());

    Tick();
    // The previous timer handler runs first, wrapped, then the pop-up.
    EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1"}));
    EXPECT_EQ(seen.Countdown, 0);
    EXPECT_EQ(seen.Requested, 1);
    EXPECT_EQ(seen.Armed, 1);  // a further hot key may start another pop-up
    EXPECT_EQ(seen.Busy, 0);
    // Back to idle; the interrupted code resumes with the pop-up's
    // registers, but not its flags.
    EXPECT_EQ(PopupRequested[0], 0);
    EXPECT_EQ(PopupCountdown, 0);
    EXPECT_EQ(PopupArmed, 1);
    EXPECT_EQ(BusyWord, 0);
    const RegisterFrame& r = Interrupted;
    const uint16_t expected[] = {0xA1A1, 0xB2B2, 0xC3C3, 0xD4D4, 0xB5B5, 0x5656, 0xD7D7, 0xD8D8, 0xE9E9, 0x0202};
    const uint16_t actual[] = {r.AX, r.BX, r.CX, r.DX, r.BP, r.SI, r.DI, r.DS, r.ES, r.Flags};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(actual[i], expected[i]) << i;

    // Once ended, the same key requests it again.
    Events.clear();
    EXPECT_FALSE(Key(kF1, kAlt));
    Tick();
    EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1"}));
}

// A key is a hot key by its scan code and the exact low four bits of the
// shift state; a hot key is swallowed even when no request can be made.
TEST_F(PopupRequestTest, HotKeysAreSwallowedButRequestOnlyWhenArmedAndNothingWaits) {
    struct Case {
        const char* what;
        uint8_t scan, shift;
        bool reachesBios;
    } keys[] = {
        {"Alt-F1 with NumLock and CapsLock on", kF1, 0x68, false},
        {"Ctrl-Alt-F1", kF1, 0x0C, true},
        {"F1", kF1, 0x00, true},
        {"Alt-F1 released", kF1 | 0x80, kAlt, true},
        {"Alt-Esc", 0x01, kAlt, true},
        {"F2", 0x3C, 0x00, false},
        {"Shift-F2", 0x3C, 0x01, true},
    };
    for (const Case& k : keys) {
        SetUp();
        RegisterNoting();
        ASSERT_TRUE(Register(2, 2, 0x3C, 0x00, [](RegisterFrame&) {}));  // F2, no shift
        EXPECT_EQ(Key(k.scan, k.shift), k.reachesBios) << k.what;
        EXPECT_EQ(PopupCountdown != 0, !k.reachesBios) << k.what;
    }

    // Not armed: swallowed, no request.
    SetUp();
    RegisterNoting();
    PopupArmed = 0;
    EXPECT_FALSE(Key(kF1, kAlt));
    EXPECT_EQ(PopupCountdown, 0);
    EXPECT_EQ(PopupRequested[0], 0);

    // While one request waits, neither it nor another pop-up is requested.
    SetUp();
    RegisterNoting();
    ASSERT_TRUE(Register(2, 2, 0x3C, 0x00, [](RegisterFrame&) {}));
    EXPECT_FALSE(Key(kF1, kAlt));
    PopupCountdown = 5;
    EXPECT_FALSE(Key(0x3C, 0x00));
    EXPECT_FALSE(Key(kF1, kAlt));
    EXPECT_EQ(PopupCountdown, 5);
    EXPECT_EQ(RequestedPopup, 1);
    EXPECT_EQ(PopupRequested[1], 0);
    EXPECT_TRUE(Events.empty());
}

// Ticks on which a busy service held the request back count down: the
// 36th drops it.  A tick inside the previous timer handler counts too.
TEST_F(PopupRequestTest, ARequestBlockedOnThirtySixTicksIsDropped) {
    RegisterNoting();
    Key(kF1, kAlt);
    BusyWord |= 1u << BUSY_INT13;  // a disk call in progress throughout
    Ticks(35);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(PopupCountdown, 1);
    Tick();
    EXPECT_EQ(PopupCountdown, 0);
    EXPECT_EQ(PopupRequested[0], 0);
    BusyWord = 0;
    Events.clear();
    Tick();
    EXPECT_EQ(Events, (Strings{"timer 0000"}));  // nothing waits: straight on

    SetUp();
    RegisterNoting();
    Key(kF1, kAlt);
    // The outer tick runs the pop-up; the one inside its previous handler
    // went straight on and counted down.
    Tick([this] { Tick(); });
    EXPECT_EQ(Events, (Strings{"timer 0002", "timer 0002", "popup 1"}));

    // Only counts down, also to the end.
    SetUp();
    RegisterNoting();
    Key(kF1, kAlt);
    PopupCountdown = 1;
    Tick([this] { Tick(); });
    EXPECT_EQ(Events, (Strings{"timer 0002", "timer 0002"}));
    EXPECT_EQ(PopupRequested[0], 0);
    EXPECT_EQ(BusyWord, 0);
}

// DOS busy (InDOS or the critical-error byte set) holds back every kind
// but 0, without counting down; the request runs once DOS is free.
TEST_F(PopupRequestTest, DosBusyHoldsTheRequestBackWithoutCountingDown) {
    for (bool critical : {false, true}) {
        SetUp();
        RegisterNoting();
        Key(kF1, kAlt);
        if (critical) {
            SetCriticalError(1);
        } else {
            SetInDos(1);
        }
        Ticks(100);
        KeyboardCheck();
        EXPECT_EQ(PopupCountdown, 36) << critical;
        EXPECT_EQ(PopupArmed, 1) << critical;
        EXPECT_EQ(seen.Countdown, 0xFFFF) << critical;  // has not run
        SetInDos(0);
        SetCriticalError(0);
        Tick();
        EXPECT_EQ(seen.Countdown, 0) << critical;
    }

    // Kind 0 may interrupt DOS, but no busy service.
    SetUp();
    RegisterNoting(0);
    Key(kF1, kAlt);
    SetInDos(1);
    BusyWord |= 1u << BUSY_INT10;
    KeyboardCheck();
    EXPECT_EQ(PopupCountdown, 36);
    BusyWord = 0;
    KeyboardCheck();
    EXPECT_EQ(Events, (Strings{"popup 1"}));
}

// DOS waiting for input calls INT 28h with the InDOS byte at 1: the
// waiting request runs there, after the previous idle handler.
TEST_F(PopupRequestTest, DosIdleDispatchesTheWaitingRequest) {
    RegisterNoting();
    Idle();
    EXPECT_EQ(Events, (Strings{"idle 0000"}));  // nothing waits: straight on
    Key(kF1, kAlt);
    SetInDos(1);
    Ticks(3);
    Events.clear();
    Idle();
    EXPECT_EQ(Events, (Strings{"idle 0400", "popup 1"}));
    EXPECT_EQ(seen.Busy, 0);
    EXPECT_EQ(PopupRequested[0], 0);
    EXPECT_EQ(Interrupted.AX, 0xA1A1);

    // Not inside a DOS call deeper than the input wait, nor in a critical
    // error; where DOS has no separate critical-error byte, InDOS alone.
    struct Case {
        uint8_t inDos, critical, usable;
        bool runs;
    } cases[] = {{0, 0, 1, true}, {1, 0, 1, true}, {2, 0, 1, false}, {1, 1, 1, false}, {1, 1, 0, true}};
    for (const Case& c : cases) {
        SetUp();
        RegisterNoting();
        Key(kF1, kAlt);
        CriticalErrorFlagUsable = c.usable;
        SetInDos(c.inDos);
        SetCriticalError(c.critical);
        Idle();
        EXPECT_EQ(Events.size(), c.runs ? 2u : 1u) << int(c.inDos) << int(c.critical) << int(c.usable);
        EXPECT_EQ(PopupCountdown == 0, c.runs);
    }

    // The request ran out while the idle handler ran: nothing to do after.
    SetUp();
    RegisterNoting();
    Key(kF1, kAlt);
    PopupCountdown = 1;
    Idle([this] { Tick(); });  // the tick meets busy bit 10 and counts down
    EXPECT_EQ(Events, (Strings{"idle 0400", "timer 0402"}));
    EXPECT_EQ(PopupRequested[0], 0);
    EXPECT_EQ(BusyWord, 0);
}

// The activation after an INT 16h check: not while the facility is
// disarmed, even with a request waiting.
TEST_F(PopupRequestTest, KeyboardChecksActivateOnlyWhenArmed) {
    RegisterNoting();
    Key(kF1, kAlt);
    DisarmPopups();
    KeyboardCheck();
    Ticks(3);
    EXPECT_EQ(seen.Countdown, 0xFFFF);
    EXPECT_EQ(PopupCountdown, 36);
    PopupArmed = 1;
    KeyboardCheck();
    EXPECT_EQ(Events, (Strings{"timer 0002", "timer 0002", "timer 0002", "popup 1"}));
}

// A hot key inside a running pop-up starts another one there, on the next
// free tick; the first goes on when it ends.
TEST_F(PopupRequestTest, APopupCanStartAnotherInsideIt) {
    ASSERT_TRUE(Register(1, 2, kF1, kAlt, [this](RegisterFrame& regs) {
        EXPECT_FALSE(Key(0x3C, 0x00));
        Tick();
        regs.AX = 0x0001;
    }));
    ASSERT_TRUE(Register(2, 2, 0x3C, 0x00, [](RegisterFrame& regs) { regs.BX = 0x0002; }));
    Key(kF1, kAlt);
    Tick();
    EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1", "timer 0002", "popup 2"}));
    EXPECT_EQ(Interrupted.AX, 0x0001);
    EXPECT_EQ(PopupRequested[0], 0);
    EXPECT_EQ(PopupRequested[1], 0);
}

// The drivers' case: nothing registered, so no key is a hot key, no
// request is ever made and every handler only passes on.
TEST_F(PopupRequestTest, WithNothingRegisteredEverythingPassesOn) {
    for (int scan = 0; scan < 0x100; ++scan) {
        for (uint8_t shift = 0; shift < 16; ++shift) ASSERT_TRUE(Key(static_cast<uint8_t>(scan), shift));
    }
    Events.clear();
    Ticks(40);
    Idle();
    KeyboardCheck();
    EXPECT_EQ(Events.size(), 41u);
    EXPECT_EQ(Events.back(), "idle 0000");
    EXPECT_EQ(PopupCountdown, 0);
    EXPECT_EQ(PopupArmed, 0);
    EXPECT_EQ(BusyWord, 0);
}

TEST_F(PopupRequestTest, RegisterPopupRefusesWhatCouldNeverRun) {
    FarPtr entry{0x0100, kPsp};
    FarPtr stack{0xF000, kPsp};
    struct Case {
        const char* what;
        uint8_t number, scan, shift;
        FarPtr stack;
    } refused[] = {
        {"number 0", 0, kF1, kAlt, stack},
        {"number 9", 9, kF1, kAlt, stack},
        {"scan code 59h", 1, 0x59, 0, stack},
        {"shift state 10h", 1, kF1, 0x10, stack},
        {"a stack in another segment", 1, kF1, kAlt, FarPtr{0xF000, 0x9000}},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(RegisterPopup(c.number, entry, c.stack, 1, c.scan, c.shift)) << c.what;
        for (uint8_t n : HotKeyTable) ASSERT_EQ(n, 0) << c.what;
        for (FarPtr p : PopupEntries) ASSERT_TRUE(IsNull(p)) << c.what;
        EXPECT_EQ(PopupArmed, 0) << c.what;
    }

    ASSERT_TRUE(RegisterPopup(8, entry, stack, 3, 0x58, 0x0F));
    EXPECT_EQ(PopupEntries[7], entry);
    EXPECT_EQ(PopupStacks[7], stack);
    EXPECT_EQ(PopupKinds[7], 3);
    EXPECT_EQ(HotKeyTable[0x58], 8);
    EXPECT_EQ(HotKeyShiftTable[0x58], 0x0F);
    EXPECT_EQ(PopupArmed, 1);

    // Before the manager is installed the tables would be cleared again.
    ResidentTest::SetUp();
    EXPECT_FALSE(RegisterPopup(1, entry, stack, 1, kF1, kAlt));
}

}  // namespace
