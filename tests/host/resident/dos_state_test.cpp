#include <gtest/gtest.h>

#include "resident/manager_cells.h"
#include "resident/resident_manager.h"
#include "tests/host/resident/resident_fixture.h"
#include "tests/platform/sim_dos.h"

namespace {

using DosStateTest = ResidentTest;

struct VersionCase {
    uint8_t major, minor;
    uint16_t inDosOffset;
    uint16_t criticalOffset;  // 0 with recorded false
    bool recorded;
    uint8_t usable, dos3Mode;
};

// The critical-error byte's place for each DOS version, from the InDOS
// address (segment 0070h): at its boundaries and for the versions the
// table singles out.
const VersionCase kVersions[] = {
    {1, 25, 0x02A0, 0x0000, false, 1, 1},
    {2, 0, 0x02A0, 0x02A1, true, 1, 0},
    {2, 11, 0x02A0, 0x02A1, true, 1, 0},
    {2, 99, 0x02A0, 0x02A1, true, 1, 0},
    {3, 0, 0x019C, 0x019B, true, 1, 1},
    {3, 0, 0x02A0, 0x00F6, true, 1, 1},
    {3, 1, 0x02A0, 0x02A0, true, 0, 1},
    {3, 5, 0x02A0, 0x02A0, true, 0, 1},
    {3, 9, 0x02A0, 0x02A0, true, 0, 1},
    {3, 10, 0x02A0, 0x029F, true, 1, 1},
    {3, 30, 0x0321, 0x0320, true, 1, 1},
    {5, 0, 0x02A0, 0x029F, true, 1, 1},
    {5, 99, 0x02A0, 0x029F, true, 1, 1},
    {6, 0, 0x02A0, 0x02A0, true, 0, 1},
    {6, 22, 0x02A0, 0x02A0, true, 0, 1},
    {10, 0, 0x02A0, 0x02A0, true, 0, 1},
    {20, 0, 0x02A0, 0x02A0, true, 0, 1},
};

TEST_F(DosStateTest, CriticalErrorFlagFollowsTheDosVersion) {
    for (const VersionCase& c : kVersions) {
        SetUp();
        SetDosVersion(c.major, c.minor);
        SimDos().InDos = FarPtr{c.inDosOffset, 0x0070};
        std::string label = std::to_string(c.major) + "." + std::to_string(c.minor);
        EXPECT_EQ(CaptureDosState(), c.recorded ? 1 : 0) << label;
        EXPECT_EQ(DosVersionWord, c.major << 8 | c.minor) << label;
        EXPECT_EQ(InDosFlagAddress, (FarPtr{c.inDosOffset, 0x0070})) << label;
        FarPtr expected = c.recorded ? FarPtr{c.criticalOffset, 0x0070} : FarPtr{0, 0};
        EXPECT_EQ(CriticalErrorFlagAddress, expected) << label;
        EXPECT_EQ(CriticalErrorFlagUsable, c.usable) << label;
        EXPECT_EQ(Dos3Mode, c.dos3Mode) << label;
    }
}

TEST_F(DosStateTest, CriticalErrorOffsetWrapsInsideTheInDosSegment) {
    SetDosVersion(3, 0);
    SimDos().InDos = FarPtr{0x0100, 0x0070};
    CaptureDosState();
    EXPECT_EQ(CriticalErrorFlagAddress, (FarPtr{0xFF56, 0x0070}));
}

TEST_F(DosStateTest, RecordsTheProgramContextAndThePreviousHandlersInOrder) {
    SimDos().Dta = FarPtr{0x0080, kPsp};
    SetVector(0x16, FarPtr{0x1234, 0xC000});
    FarWriteByte(FarPtr{0x0096, 0x0040}, 0x10);
    DosLog().clear();
    CaptureDosState();
    EXPECT_EQ(OwnDta, (FarPtr{0x0080, kPsp}));
    EXPECT_EQ(OwnPsp, kPsp);
    EXPECT_EQ(DataSegment, kPsp);
    EXPECT_EQ(EnhancedKeyboard, 1);
    const uint8_t order[] = {0x02, 0x05, 0x08, 0x09, 0x10, 0x13, 0x14, 0x16, 0x17, 0x25, 0x26, 0x28, 0x34,
                             0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
    std::vector<std::string> expectedLog;
    for (uint8_t v : order) {
        char text[16];
        std::snprintf(text, sizeof text, "GetVector %02X", v);
        expectedLog.push_back(text);
    }
    EXPECT_EQ(DosLog(), expectedLog);
    for (int i = 0; i < PREVIOUS_HANDLER_COUNT; ++i) {
        uint8_t v = kPreviousHandlerVectors[i];
        EXPECT_EQ(PreviousHandlers[i], (v == 0x16 ? FarPtr{0x1234, 0xC000} : Original(v))) << int(v);
    }
    for (int i = 0; i < POPUP_PREVIOUS_HANDLER_COUNT; ++i) {
        uint8_t v = kPopupPreviousHandlerVectors[i];
        EXPECT_EQ(PopupPreviousHandlers[i], Original(v)) << int(v);
    }
}

TEST_F(DosStateTest, EnhancedKeyboardOnlyFromBit4OfTheKeyboardType) {
    FarWriteByte(FarPtr{0x0096, 0x0040}, 0xEF);
    CaptureDosState();
    EXPECT_EQ(EnhancedKeyboard, 0);
}

TEST_F(DosStateTest, FlagValuesAreReadWhereTheFlagsLive) {
    SimDos().InDos = FarPtr{0x02A0, 0x0070};
    CaptureDosState();  // DOS 5: critical-error byte just below InDOS
    FarWriteByte(FarPtr{0x02A0, 0x0070}, 0x01);
    FarWriteByte(FarPtr{0x029F, 0x0070}, 0xFF);
    EXPECT_EQ(InDosFlagValue(), 0x01);
    EXPECT_EQ(CriticalErrorFlagValue(), 0xFF);
    FarWriteByte(FarPtr{0x02A0, 0x0070}, 0x00);
    EXPECT_EQ(InDosFlagValue(), 0x00);
}

}  // namespace
