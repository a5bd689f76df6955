#include <gtest/gtest.h>

#include <cstring>

#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "tests/host/resident/resident_fixture.h"
#include "tests/platform/sim_runtime.h"

namespace {

constexpr FarPtr kHandlerA{0x0110, 0x2000};
constexpr FarPtr kHandlerB{0x0220, 0x2000};

class InterruptSlotsTest : public ResidentTest {
protected:
    void SetUp() override {
        ResidentTest::SetUp();
        InitInterruptSlots();
    }
    static const InterruptSlot& Slot(uint8_t n) { return InterruptSlotTable[n - 1]; }
};

TEST_F(InterruptSlotsTest, HookRemembersTheDisplacedHandlerAndInstallsTheNewOne) {
    ASSERT_TRUE(HookInterrupt(0x1C, 13, kHandlerA));
    EXPECT_EQ(Vector(0x1C), kHandlerA);
    EXPECT_EQ(Slot(13).Vector, 0x1C);
    EXPECT_EQ(FarPtr(Slot(13).Previous), Original(0x1C));
    EXPECT_EQ(FarPtr(Slot(13).Handler), kHandlerA);
    EXPECT_EQ(Slot(13).InUse, 1);
    EXPECT_EQ(SlotPrevious(13), Original(0x1C));
}

TEST_F(InterruptSlotsTest, RefusedHooksChangeNeitherTheVectorNorTheTable) {
    ASSERT_TRUE(HookInterrupt(0x1C, 12, kHandlerA));
    struct Case {
        uint8_t slot;
        const char* why;
    } cases[] = {{0, "there is no slot 0"}, {21, "there are 20 slots"}, {12, "slot 12 is in use"}, {255, "far out of range"}};
    for (const Case& c : cases) {
        InterruptSlot before[kSlotCount];
        std::memcpy(before, InterruptSlotTable, sizeof before);
        DosLog().clear();
        EXPECT_FALSE(HookInterrupt(0x1C, c.slot, kHandlerB)) << c.why;
        EXPECT_EQ(Vector(0x1C), kHandlerA) << c.why;
        EXPECT_EQ(std::memcmp(before, InterruptSlotTable, sizeof before), 0) << c.why;
        EXPECT_TRUE(DosLog().empty()) << c.why;
    }
}

// A driver looks below a wrapper of the resident manager this way; a slot
// that holds no hook on the vector must not hand out its stale Previous.
TEST_F(InterruptSlotsTest, TheHandlerBelowASlotIsItsPreviousOnlyWhileItHooksThatVector) {
    ASSERT_TRUE(HookInterrupt(0x14, 6, kHandlerA));
    ASSERT_TRUE(HookInterrupt(0x1C, 7, kHandlerB));
    ASSERT_TRUE(HookInterrupt(0x1B, 8, kHandlerB));
    UnhookInterrupt(8);
    SetVector(0x1B, kHandlerA);
    struct Case {
        uint8_t slot, vector;
        FarPtr below;
        const char* why;
    } cases[] = {
        {6, 0x14, Original(0x14), "slot 6 hooks INT 14h"},
        {7, 0x14, kHandlerA, "slot 7 hooks another vector"},
        {8, 0x1B, kHandlerA, "slot 8 was unhooked: the vector itself"},
        {9, 0x14, kHandlerA, "slot 9 is free"},
        {0, 0x14, kHandlerA, "there is no slot 0"},
        {21, 0x14, kHandlerA, "there are 20 slots"},
    };
    for (const Case& c : cases) EXPECT_EQ(HandlerBelowSlot(c.slot, c.vector), c.below) << c.why;
}

TEST_F(InterruptSlotsTest, UnhookRestoresTheVectorAndKeepsVectorAndHandlerFields) {
    ASSERT_TRUE(HookInterrupt(0x1C, 12, kHandlerA));
    SetVector(0x1C, kHandlerB);  // someone hooked over us: put back regardless
    UnhookInterrupt(12);
    EXPECT_EQ(Vector(0x1C), Original(0x1C));
    EXPECT_EQ(Slot(12).InUse, 0);
    EXPECT_EQ(FarPtr(Slot(12).Previous), (FarPtr{0, 0}));
    EXPECT_EQ(Slot(12).Vector, 0x1C);
    EXPECT_EQ(FarPtr(Slot(12).Handler), kHandlerA);
    EXPECT_EQ(SlotPrevious(12), (FarPtr{0, 0}));

    // The slot is free again.
    SetVector(0x1C, kHandlerB);
    ASSERT_TRUE(HookInterrupt(0x60, 12, kHandlerA));
    EXPECT_EQ(Slot(12).Vector, 0x60);
    EXPECT_EQ(FarPtr(Slot(12).Previous), Original(0x60));
}

TEST_F(InterruptSlotsTest, UnhookOfAFreeOrMissingSlotDoesNothing) {
    ASSERT_TRUE(HookInterrupt(0x1C, 12, kHandlerA));
    UnhookInterrupt(12);
    DosLog().clear();
    for (uint8_t slot : {0, 12, 13, 21}) UnhookInterrupt(slot);
    EXPECT_TRUE(DosLog().empty());
    EXPECT_EQ(SlotPrevious(0), (FarPtr{0, 0}));
    EXPECT_EQ(SlotPrevious(21), (FarPtr{0, 0}));
}

TEST_F(InterruptSlotsTest, AVectorHookedTwiceIsPutBackToItsValueBeforeTheFirstHook) {
    ASSERT_TRUE(HookInterrupt(0x14, 6, kHandlerA));
    ASSERT_TRUE(HookInterrupt(0x14, kDriverEntrySlot, kHandlerB));
    EXPECT_EQ(SlotPrevious(kDriverEntrySlot), kHandlerA);  // stacked on the first hook
    ASSERT_TRUE(HookInterrupt(0x08, 20, kHandlerA));
    ASSERT_TRUE(HookInterrupt(0x09, 1, kHandlerA));
    DosLog().clear();
    UnhookAll();
    EXPECT_TRUE(ChangedVectors().empty());
    // Highest slot first.
    EXPECT_EQ(DosLog(), (std::vector<std::string>{"SetVector 08 F000:1020", "SetVector 14 2000:0110",
                                                  "SetVector 14 F000:1050", "SetVector 09 F000:1024"}));
}

// Every program end runs the exit actions: the slot table's, registered
// after the one it displaced, runs first and hands over to that one.
TEST_F(InterruptSlotsTest, EveryProgramEndPutsTheVectorsBack) {
    static bool earlierActionSawVectorsRestored;
    static ExitAction beforeEarlier;
    for (bool runTimeError : {false, true}) {
        ResidentTest::SetUp();
        earlierActionSawVectorsRestored = false;
        beforeEarlier = RegisterExitAction([] {
            RegisterExitAction(beforeEarlier);
            earlierActionSawVectorsRestored = ChangedVectors().empty();
        });
        InitInterruptSlots();
        ASSERT_TRUE(HookInterrupt(0x1C, 12, kHandlerA));
        ASSERT_TRUE(HookInterrupt(0x14, kDriverEntrySlot, kHandlerB));
        try {
            if (runTimeError) RunTimeError(203);
            Halt(1);
        } catch (const SimProgramEnd& end) {
            EXPECT_EQ(end.ExitCode, runTimeError ? 203 : 1);
        }
        EXPECT_TRUE(ChangedVectors().empty()) << runTimeError;
        EXPECT_TRUE(earlierActionSawVectorsRestored) << runTimeError;
    }
}

}  // namespace
