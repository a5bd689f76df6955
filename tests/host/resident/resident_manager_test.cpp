#include <gtest/gtest.h>

#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/manager_handlers.h"
#include "resident/popup.h"
#include "resident/resident_manager.h"
#include "tests/host/resident/resident_fixture.h"
#include "tests/platform/sim_runtime.h"

namespace {

using ResidentManagerTest = ResidentTest;

constexpr FarPtr kRequestEntry{0x0400, 0x2000};

struct Hook {
    uint8_t slot, vector;
};
const Hook kAlways[] = {{1, 0x05}, {2, 0x08}, {3, 0x09}, {5, 0x13}, {7, 0x16}, {9, 0x25}, {10, 0x26}, {11, 0x28}};
const Hook kFromDos10[] = {{4, 0x10}, {6, 0x14}, {8, 0x17}};

// Starts like a driver: the two initialisations, then its INT 14h entry.
void StartLikeADriver() {
    InitInterruptSlots();
    InitResidentManager();
    ASSERT_TRUE(HookInterrupt(0x14, kDriverEntrySlot, kRequestEntry));
}

TEST_F(ResidentManagerTest, SlotsAndVectorsPerDosMajorVersion) {
    struct Case {
        uint8_t major, minor;
        bool videoSerialPrinter;
    } cases[] = {{2, 0, false}, {5, 0, false}, {9, 99, false}, {10, 0, true}, {20, 0, true}, {10, 99, true}};
    for (const Case& c : cases) {
        SetUp();
        SetDosVersion(c.major, c.minor);
        StartLikeADriver();
        std::string label = std::to_string(c.major) + "." + std::to_string(c.minor);
        for (const Hook& h : kAlways) {
            const InterruptSlot& s = InterruptSlotTable[h.slot - 1];
            EXPECT_EQ(s.InUse, 1) << label << " slot " << int(h.slot);
            EXPECT_EQ(s.Vector, h.vector) << label << " slot " << int(h.slot);
            EXPECT_EQ(FarPtr(s.Previous), Original(h.vector)) << label << " slot " << int(h.slot);
            EXPECT_EQ(Vector(h.vector), ManagerHandlerFor(h.slot)) << label << " slot " << int(h.slot);
        }
        for (const Hook& h : kFromDos10) {
            const InterruptSlot& s = InterruptSlotTable[h.slot - 1];
            EXPECT_EQ(s.InUse, c.videoSerialPrinter ? 1 : 0) << label << " slot " << int(h.slot);
            if (h.vector != 0x14) {
                EXPECT_EQ(Vector(h.vector), c.videoSerialPrinter ? ManagerHandlerFor(h.slot) : Original(h.vector)) << label;
            }
        }
        // The driver's lower driver: the manager's INT 14h wrapper from DOS 10 on.
        EXPECT_EQ(SlotPrevious(kDriverEntrySlot), c.videoSerialPrinter ? ManagerHandlerFor(6) : Original(0x14)) << label;
        EXPECT_EQ(Vector(0x14), kRequestEntry) << label;
        for (uint8_t slot : {12, 13, 14, 15, 17, 18, 19, 20}) EXPECT_EQ(InterruptSlotTable[slot - 1].InUse, 0) << label;
    }
}

TEST_F(ResidentManagerTest, WrappersChainToTheValuesTheSlotsRecord) {
    SetDosVersion(10, 0);
    StartLikeADriver();
    const struct {
        int cell;
        uint8_t slot;
    } pairs[] = {{PREVIOUS_INT05, 1}, {PREVIOUS_INT08, 2}, {PREVIOUS_INT09, 3},  {PREVIOUS_INT10, 4},
                 {PREVIOUS_INT13, 5}, {PREVIOUS_INT14, 6}, {PREVIOUS_INT16, 7},  {PREVIOUS_INT17, 8},
                 {PREVIOUS_INT25, 9}, {PREVIOUS_INT26, 10}, {PREVIOUS_INT28, 11}};
    for (auto [cell, slot] : pairs) EXPECT_EQ(PreviousHandlers[cell / 4], SlotPrevious(slot)) << int(slot);
    EXPECT_EQ(BusyWord, 0);
    EXPECT_EQ(ManagerInitialised, 1);
}

TEST_F(ResidentManagerTest, StartsWithEmptyPopupTablesAndNode) {
    for (auto& p : PopupEntries) p = FarPtr{1, 1};
    for (auto& p : PopupStacks) p = FarPtr{1, 1};
    for (auto& b : PopupRequested) b = 1;
    for (auto& b : PopupKinds) b = 1;
    for (auto& b : HotKeyTable) b = 1;
    for (auto& b : HotKeyShiftTable) b = 1;
    ResidentNode.Reserved[3] = 1;
    ResidentNode.Next = FarPtr{1, 1};
    StartLikeADriver();
    for (auto& p : PopupEntries) EXPECT_TRUE(IsNull(p));
    for (auto& p : PopupStacks) EXPECT_TRUE(IsNull(p));
    for (auto b : PopupRequested) EXPECT_EQ(b, 0);
    for (auto b : PopupKinds) EXPECT_EQ(b, 0);
    for (auto b : HotKeyTable) EXPECT_EQ(b, 0);
    for (auto b : HotKeyShiftTable) EXPECT_EQ(b, 0);
    EXPECT_EQ(ResidentNode.Reserved[3], 0);
    EXPECT_TRUE(IsNull(ResidentNode.Next));
}

TEST_F(ResidentManagerTest, HookingRunsOnlyOnce) {
    StartLikeADriver();
    DosLog().clear();
    HookSystemInterrupts();
    EXPECT_TRUE(DosLog().empty());
}

TEST_F(ResidentManagerTest, EndsWithExitCode1WhenASlotIsTakenAndUndoesItsHooks) {
    InitInterruptSlots();
    ASSERT_TRUE(HookInterrupt(0x60, 5, kRequestEntry));  // slot 5 belongs to INT 13h
    try {
        InitResidentManager();
        FAIL() << "the program went on";
    } catch (const SimProgramEnd& end) {
        EXPECT_EQ(end.ExitCode, 1);
        EXPECT_FALSE(end.RunTimeError);
    }
    EXPECT_EQ(SimRuntime().StandardOutput, "Unable to install TSR manager\r\n");
    EXPECT_TRUE(ChangedVectors().empty());
    EXPECT_EQ(ManagerInitialised, 0);
}

TEST_F(ResidentManagerTest, EveryWayOfEndingPutsAllVectorsBack) {
    enum class End { Normal, Halt1, RunTimeError };
    for (End how : {End::Normal, End::Halt1, End::RunTimeError}) {
        for (uint8_t major : {5, 10}) {
            SetUp();
            SetDosVersion(major, 0);
            StartLikeADriver();
            ASSERT_FALSE(ChangedVectors().empty());
            try {
                if (how == End::RunTimeError) RunTimeError(203);
                Halt(how == End::Halt1 ? 1 : 0);
            } catch (const SimProgramEnd&) {
            }
            EXPECT_TRUE(ChangedVectors().empty()) << int(how) << " DOS " << int(major);
        }
    }
}

TEST_F(ResidentManagerTest, MarkedTimerHandlerIsPatchedBeforeTheHooks) {
    constexpr FarPtr kMarkedTimer{0x0105, 0x3000};
    const uint8_t bytes[] = {0x90, 'S', 'K', 'B', 'I', 0x8C, 0xCB, 0x3B, 0xC3, 0x74, 0x02};
    for (int i = 0; i < 11; ++i) FarWriteByte(FarPtr{static_cast<uint16_t>(0x0100 + i), 0x3000}, bytes[i]);
    SetVector(0x08, kMarkedTimer);
    StartLikeADriver();
    EXPECT_EQ(TimerPatchPending, 0);
    EXPECT_EQ(FarReadByte(FarPtr{0x0109, 0x3000}), 0xEB);
    EXPECT_EQ(SlotPrevious(2), kMarkedTimer);
}

}  // namespace
