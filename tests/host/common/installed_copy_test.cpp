#include "common/installed_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/register_pack.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

namespace {

constexpr uint16_t kDriverSegment = 0x3000;
constexpr uint16_t kNameOffset = 879;

struct Reply {
    uint16_t AX;
    uint16_t BX;
};

class InstalledCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimClearInterruptHandlers();
    }

    // The handler on INT 14h answers with reply and the driver segment;
    // every call it gets is kept.
    void Answer(Reply reply) {
        SimSetInterruptHandler(0x14, [this, reply](RegisterPack& regs) {
            calls.push_back(regs);
            if (regs.AX != 0x55AA) return;
            regs.AX = reply.AX;
            regs.BX = reply.BX;
            regs.ES = kDriverSegment;
        });
    }

    void PlaceName(uint16_t at, const char* name) {
        std::memcpy(SimAt(FarPtr{at, kDriverSegment}), name, std::strlen(name) + 1);
    }

    std::vector<RegisterPack> calls;
};

TEST_F(InstalledCopyTest, TheControlCallAsksPortZeroForNoChange) {
    Answer({0xAA55, 0x0200});
    PlaceName(0x0200 + kNameOffset, "Tavrix");
    EXPECT_TRUE(SameDriverInstalled("Tavrix", kNameOffset));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].AX, 0x55AA);
    EXPECT_EQ(calls[0].BL, 0x04);
    EXPECT_EQ(calls[0].DX, 0x0000);
}

TEST_F(InstalledCopyTest, OnlyTheSameNameAtTheSameDistanceFromPortZeroIsACopy) {
    struct Case {
        const char* what;
        Reply reply;
        uint16_t nameAt;
        const char* placed;
        bool copy;
    } cases[] = {
        {"the same driver", {0xAA55, 0x0200}, 0x0200 + kNameOffset, "Tavrix", true},
        {"the other driver", {0xAA55, 0x0200}, 0x0200 + kNameOffset, "Xirvat", false},
        {"a longer name", {0xAA55, 0x0200}, 0x0200 + kNameOffset, "Tavrix2", false},
        {"a shorter name", {0xAA55, 0x0200}, 0x0200 + kNameOffset, "Tavri", false},
        {"the name elsewhere", {0xAA55, 0x0200}, 0x0201 + kNameOffset, "Tavrix", false},
        {"no control call answered", {0x55AA, 0x0200}, 0x0200 + kNameOffset, "Tavrix", false},
        {"another reply", {0xAA54, 0x0200}, 0x0200 + kNameOffset, "Tavrix", false},
        // The record would lie in the PSP's fields, or the name beyond the
        // segment; from 5Ch on the PSP holds a driver's resident part.
        {"record in the PSP's fields", {0xAA55, 0x005B}, 0x005B + kNameOffset, "Tavrix", false},
        {"record over the command tail", {0xAA55, 0x005C}, 0x005C + kNameOffset, "Tavrix", true},
        {"name past the segment", {0xAA55, 0xFFFF}, static_cast<uint16_t>(0xFFFF + kNameOffset), "Tavrix", false},
        {"name ends at the segment's end", {0xAA55, 0xFFF9 - kNameOffset}, 0xFFF9, "Tavrix", true},
        {"its zero beyond the segment", {0xAA55, 0xFFFA - kNameOffset}, 0xFFFA, "Tavrix", false},
    };
    for (const Case& c : cases) {
        SetUp();
        Answer(c.reply);
        PlaceName(c.nameAt, c.placed);
        EXPECT_EQ(SameDriverInstalled("Tavrix", kNameOffset), c.copy) << c.what;
    }
}

}  // namespace
