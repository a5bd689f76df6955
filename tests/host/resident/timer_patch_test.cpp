#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "resident/manager_cells.h"
#include "resident/timer_patch.h"
#include "tests/host/resident/resident_fixture.h"

namespace {

using TimerPatchTest = ResidentTest;

constexpr uint16_t kSegment = 0x3000;
constexpr uint16_t kEntry = 0x0200;
const std::vector<uint8_t> kMarker = {0x90, 'S', 'K', 'B', 'I'};  // H-5 to H-1
const std::vector<uint8_t> kFarReturnMarker = {0xCB, 'S', 'K', 'B', 'I'};
const std::vector<uint8_t> kSignature = {0x8C, 0xCB, 0x3B, 0xC3};

struct PatchCase {
    const char* name;
    std::vector<uint8_t> before;                        // the bytes up to H
    std::map<uint16_t, std::vector<uint8_t>> code;      // from H + offset
    bool pending;
    std::vector<uint16_t> patched;                      // offsets from H that become EBh
};

std::vector<uint8_t> Sig(uint8_t jump) {
    std::vector<uint8_t> bytes = kSignature;
    bytes.push_back(jump);
    bytes.push_back(0x05);  // the displacement stays as it is
    return bytes;
}

const PatchCase kCases[] = {
    {"no marker: nothing is scanned", {0x90, 'S', 'K', 'B', 'X'}, {{0, Sig(0x74)}}, false, {}},
    {"far return before the marker", kFarReturnMarker, {{0, Sig(0x74)}}, false, {}},
    {"marker, signature and JE", kMarker, {{10, Sig(0x74)}}, false, {14}},
    {"signature right at the entry", kMarker, {{0, Sig(0x74)}}, false, {4}},
    {"JMP already there is written again", kMarker, {{10, Sig(0xEB)}}, false, {14}},
    {"marker without signature", kMarker, {{0, {0x8C, 0xCB, 0x3B, 0xC4, 0x74, 0x05}}}, true, {}},
    {"signature followed by another jump", kMarker, {{0, Sig(0x75)}}, true, {}},
    {"signature at the last scan step", kMarker, {{100, Sig(0x74)}}, false, {104}},
    {"signature one step too far", kMarker, {{101, Sig(0x74)}}, true, {}},
    {"every place in the window is patched", kMarker, {{3, Sig(0x74)}, {40, Sig(0xEB)}}, false, {7, 44}},
    // After a signature the scan goes on five bytes further, so a second
    // signature overlapping the first one's jump byte is not seen.
    {"scan skips past a matched signature", kMarker, {{0, {0x8C, 0xCB, 0x3B, 0xC3, 0x8C, 0xCB, 0x3B, 0xC3, 0x74}}}, true, {}},
};

TEST_F(TimerPatchTest, PatchesEveryMarkedComparisonInTheScanWindow) {
    for (const PatchCase& c : kCases) {
        SetUp();
        for (size_t i = 0; i < c.before.size(); ++i) {
            FarWriteByte(FarPtr{static_cast<uint16_t>(kEntry - c.before.size() + i), kSegment}, c.before[i]);
        }
        for (const auto& [offset, bytes] : c.code) {
            for (size_t i = 0; i < bytes.size(); ++i) {
                FarWriteByte(FarPtr{static_cast<uint16_t>(kEntry + offset + i), kSegment}, bytes[i]);
            }
        }
        std::vector<uint8_t> expected(0x200);
        for (uint16_t i = 0; i < expected.size(); ++i) expected[i] = FarReadByte(FarPtr{static_cast<uint16_t>(kEntry - 0x100 + i), kSegment});
        for (uint16_t offset : c.patched) expected[0x100 + offset] = 0xEB;

        ApplyTimerPatch(FarPtr{kEntry, kSegment});

        EXPECT_EQ(TimerPatchPending, c.pending ? 1 : 0) << c.name;
        std::vector<uint8_t> after(0x200);
        for (uint16_t i = 0; i < after.size(); ++i) after[i] = FarReadByte(FarPtr{static_cast<uint16_t>(kEntry - 0x100 + i), kSegment});
        EXPECT_EQ(after, expected) << c.name;
    }
}

TEST_F(TimerPatchTest, MarkerBeforeAnEntryNearOffsetZeroWrapsInsideTheSegment) {
    const uint8_t before[] = {0x90, 'S', 'K', 'B', 'I'};
    for (int i = 0; i < 5; ++i) FarWriteByte(FarPtr{static_cast<uint16_t>(0xFFFD + i), kSegment}, before[i]);
    const uint8_t code[] = {0x8C, 0xCB, 0x3B, 0xC3, 0x74};
    for (int i = 0; i < 5; ++i) FarWriteByte(FarPtr{static_cast<uint16_t>(0x0002 + i), kSegment}, code[i]);
    ApplyTimerPatch(FarPtr{0x0002, kSegment});
    EXPECT_EQ(TimerPatchPending, 0);
    EXPECT_EQ(FarReadByte(FarPtr{0x0006, kSegment}), 0xEB);
}

}  // namespace
