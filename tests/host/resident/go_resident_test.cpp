#include <gtest/gtest.h>

#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"
#include "tests/host/resident/resident_fixture.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_runtime.h"

namespace {

// The fixture's heap top is 9000:0000 and its PSP 0800h: 8801h paragraphs
// are in use; the memory block holds 9000h.
constexpr uint16_t kInUse = 0x8801;
constexpr uint16_t kAvailable = 0x9000;
constexpr FarPtr kHeapLimit{0, 0x9100};
constexpr FarPtr kRunTimeVector23{0x0500, 0x0800};

class GoResidentTest : public ResidentTest {
protected:
    void SetUp() override {
        ResidentTest::SetUp();
        InitInterruptSlots();
        InitResidentManager();
        // The run time has a handler of its own on INT 23h; DOS gets back
        // the one from before the program.
        SetVector(0x23, kRunTimeVector23);
        DosLog().clear();
    }
};

TEST_F(GoResidentTest, ResidentParagraphsCountsThroughTheHeapTopParagraph) {
    EXPECT_EQ(ResidentParagraphs(), kInUse);
    HeapAllocate(0x11);  // 9001:0001
    EXPECT_EQ(ResidentParagraphs(), kInUse + 1);
}

TEST_F(GoResidentTest, RefusalsChangeNothing) {
    struct Case {
        uint16_t size;
        bool pending;
        const char* why;
    } cases[] = {{kInUse - 1, false, "less than in use"},
                 {0, false, "nothing"},
                 {kAvailable + 1, false, "more than the block"},
                 {0xFFFF, false, "far more than the block"},
                 {kInUse, true, "timer patch pending"}};
    for (const Case& c : cases) {
        TimerPatchPending = c.pending ? 1 : 0;
        DosLog().clear();
        EXPECT_FALSE(GoResident(c.size, 0)) << c.why;
        EXPECT_TRUE(DosLog().empty()) << c.why;
        EXPECT_EQ(HeapLimit(), kHeapLimit) << c.why;
        EXPECT_EQ(ResidentFlag, 0) << c.why;
        EXPECT_EQ(Vector(0x23), kRunTimeVector23) << c.why;
    }
}

TEST_F(GoResidentTest, StaysWithTheSizeAskedForAfterPuttingBackTheRunTimesVectors) {
    for (uint16_t size : {kInUse, kAvailable}) {
        SetUp();
        SimDos().KeepResidentSucceeds = true;
        uint16_t environment = FarReadWord(FarPtr{0x2C, kPsp});
        ASSERT_NE(environment, 0);
        try {
            GoResident(size, 7);
            FAIL() << "returned";
        } catch (const SimStayedResident& kept) {
            EXPECT_EQ(kept.Paragraphs, size);
            EXPECT_EQ(kept.ExitCode, 7);
        }
        // What the resident copy is left with.
        EXPECT_EQ(ResidentFlag, 1);
        EXPECT_EQ(HeapLimit(), (FarPtr{0, static_cast<uint16_t>(kPsp + size)}));
        EXPECT_EQ(Vector(0x23), Original(0x23));
        ASSERT_EQ(DosLog().size(), 20u);
        for (int i = 0; i < 18; ++i) {
            char expected[32];
            uint8_t n = kSavedVectorNumbers[i];
            std::snprintf(expected, sizeof expected, "SetVector %02X F000:%04X", n, 0x1000 + n * 4);
            EXPECT_EQ(DosLog()[i], expected);
        }
        char keep[32];
        std::snprintf(keep, sizeof keep, "KeepResident 07 %04X", size);
        // The environment block goes back to DOS, and the PSP says so.
        char release[32];
        std::snprintf(release, sizeof release, "Free %04X", environment);
        EXPECT_EQ(DosLog()[18], release);
        EXPECT_EQ(FarReadWord(FarPtr{0x2C, kPsp}), 0);
        EXPECT_EQ(DosLog()[19], keep);
        // The hooks stay.
        EXPECT_EQ(InterruptSlotTable[1].InUse, 1);
    }
}

TEST_F(GoResidentTest, WhenDosDoesNotKeepTheProgramItEndsLikeAnyOther) {
    SimDos().KeepResidentSucceeds = false;
    PopupArmed = 1;
    EXPECT_FALSE(GoResident(ResidentParagraphs(), 0));
    EXPECT_EQ(ResidentFlag, 0);
    EXPECT_EQ(HeapLimit(), kHeapLimit);
    EXPECT_EQ(Vector(0x23), Original(0x23));  // stays put back
    try {
        Halt(0);
    } catch (const SimProgramEnd& end) {
        EXPECT_EQ(end.ExitCode, 0);
    }
    EXPECT_TRUE(ChangedVectors().empty());
    EXPECT_EQ(PopupArmed, 0);
}

// Ended from inside the resident copy (only a pop-up could do that): the
// manager's exit action unloads it.
TEST_F(GoResidentTest, EndingTheResidentCopyUnloadsIt) {
    SetVector(0x23, Original(0x23));
    ResidentFlag = 1;
    try {
        Halt(0);
    } catch (const SimProgramEnd&) {
    }
    EXPECT_TRUE(ChangedVectors().empty());
    EXPECT_EQ(DosLog().back(), "Free 0800");
}

}  // namespace
