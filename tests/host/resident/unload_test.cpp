#include <gtest/gtest.h>

#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"
#include "tests/host/resident/resident_fixture.h"
#include "tests/platform/sim_dos.h"

namespace {

constexpr FarPtr kRequestEntry{0x0400, 0x2000};
constexpr FarPtr kOtherProgram{0x0100, 0x5000};

// A resident copy of a driver on DOS 10, so INT 14h is hooked twice.
class UnloadResidentTest : public ResidentTest {
protected:
    void SetUp() override {
        ResidentTest::SetUp();
        SetDosVersion(10, 0);
        InitInterruptSlots();
        InitResidentManager();
        ASSERT_TRUE(HookInterrupt(0x14, kDriverEntrySlot, kRequestEntry));
        ResidentFlag = 1;
        PopupArmed = 1;
        DosLog().clear();
    }
    static bool Freed() {
        for (const std::string& line : DosLog()) {
            if (line.rfind("SetVector", 0) == 0 || line.rfind("Close", 0) == 0 || line.rfind("Free", 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(UnloadResidentTest, RemovesEveryHookThenHandlesThenMemory) {
    ASSERT_TRUE(UnloadResident());
    EXPECT_TRUE(ChangedVectors().empty());
    std::vector<std::string> tail(DosLog().end() - 22, DosLog().end());
    std::vector<std::string> expected;
    for (int h = 0; h < 20; ++h) {
        char text[16];
        std::snprintf(text, sizeof text, "Close %04X", h);
        expected.push_back(text);
    }
    expected.push_back("Free 0700");  // the environment
    expected.push_back("Free 0800");  // the program
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(ManagerInitialised, 0);
    EXPECT_EQ(PopupArmed, 0);
    for (const InterruptSlot& s : InterruptSlotTable) EXPECT_EQ(s.InUse, 0);
}

TEST_F(UnloadResidentTest, ACopyThatIsNotResidentStays) {
    ResidentFlag = 0;
    EXPECT_FALSE(UnloadResident());
    EXPECT_TRUE(DosLog().empty());
    EXPECT_EQ(PopupArmed, 1);
}

TEST_F(UnloadResidentTest, AnyHookCoveredByAnotherProgramKeepsEverything) {
    for (uint8_t vector : {0x08, 0x09, 0x10, 0x13, 0x14, 0x16, 0x17, 0x25, 0x26, 0x28}) {
        SetUp();
        SetVector(vector, kOtherProgram);
        EXPECT_FALSE(UnloadResident()) << int(vector);
        EXPECT_FALSE(Freed()) << int(vector);
        EXPECT_EQ(Vector(vector), kOtherProgram);
        EXPECT_EQ(InterruptSlotTable[kDriverEntrySlot - 1].InUse, 1);
        EXPECT_EQ(ManagerInitialised, 1);
    }
}

TEST_F(UnloadResidentTest, PrintScreenHookedOverIsTakenBackAnyway) {
    SetVector(0x05, kOtherProgram);
    ASSERT_TRUE(UnloadResident());
    EXPECT_EQ(Vector(0x05), Original(0x05));
}

TEST_F(UnloadResidentTest, EmsHandleIsReleasedLastWhenAsked) {
    EmsRelease = 1;
    OverlayEmsHandle = 0x0012;
    ASSERT_TRUE(UnloadResident());
    EXPECT_EQ(DosLog().back(), "EmsRelease 0012");
}

TEST_F(UnloadResidentTest, ALinkedNodeIsTakenOutOfItsList) {
    constexpr FarPtr kBefore{0x0000, 0x6000}, kAfter{0x0000, 0x6100};
    ResidentNodeLinked = 1;
    ResidentNode.Previous = kBefore;
    ResidentNode.Next = kAfter;
    FarWritePointer(FarAdvance(kBefore, 14), FarPtr{0x1111, 0x1111});
    FarWritePointer(FarAdvance(kAfter, 10), FarPtr{0x2222, 0x2222});
    ASSERT_TRUE(UnloadResident());
    EXPECT_EQ(FarReadPointer(FarAdvance(kBefore, 14)), kAfter);
    EXPECT_EQ(FarReadPointer(FarAdvance(kAfter, 10)), kBefore);
    EXPECT_EQ(ResidentNodeLinked, 0);
}

}  // namespace
