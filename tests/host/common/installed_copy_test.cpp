#include "common/installed_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/driver_layout.h"
#include "common/software_interrupt.h"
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
        SimSetInterruptHandler(0x14, [this, reply](RegisterFrame& regs) {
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

    // A driver of this project in simulated memory: its entry header at
    // entry, its state at state in the same segment, with the name and
    // the vector of the handler below it.
    FarPtr PlaceDriver(FarPtr entry, uint16_t state, const char* name, FarPtr lower) {
        const uint8_t header[] = {0xEB, 0x07, static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                                  0x90, 0x90, 0x54, 0x19, 0x1B};
        std::memcpy(SimAt(entry), header, sizeof header);
        FarPtr at{state, entry.Segment};
        std::memcpy(SimAt(FarAdvance(at, kStateNameOffset)), name, std::strlen(name) + 1);
        FarWritePointer(FarAdvance(at, kStateLowerDriverOffset), lower);
        return entry;
    }

    // The driver on top answers the control call with its state.
    void OnTop(FarPtr state) {
        SimSetInterruptHandler(0x14, [state](RegisterFrame& regs) {
            if (regs.AX != 0x55AA) return;
            regs.AX = 0xAA55;
            regs.BX = state.Offset;
            regs.ES = state.Segment;
        });
    }

    std::vector<RegisterFrame> calls;
};

TEST_F(InstalledCopyTest, TheControlCallAsksPortZeroForNoChange) {
    Answer({0xAA55, 0x0200});
    PlaceName(0x0200 + kNameOffset, "Tavrix");
    EXPECT_TRUE(SameDriverInstalled("Tavrix"));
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
        EXPECT_EQ(SameDriverInstalled("Tavrix"), c.copy) << c.what;
    }
}

// What sits below the driver on top: the chain is followed through this
// project's drivers only, by the layout they share, and no further than
// kMostDriverLinks links.
TEST_F(InstalledCopyTest, TheCopyIsFoundAnywhereInTheChainOfTheseDrivers) {
    const FarPtr digiBoard{0x0000, 0x5000};  // no header: any other handler
    struct Case {
        const char* what;
        std::vector<const char*> chain;  // from the top down, to the DigiBoard driver
        bool copy;
    } cases[] = {
        {"on top", {"Tavrix"}, true},
        {"below the other driver", {"Xirvat", "Tavrix"}, true},
        {"below two of the other", {"Xirvat", "Xirvat", "Tavrix"}, true},
        {"only the other driver", {"Xirvat", "Xirvat"}, false},
        {"a state with another name below", {"Xirvat", "Zirvat", "Tavrix"}, false},
        {"eight links down", {"Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Tavrix"},
         true},
        {"nine links down",
         {"Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Xirvat", "Tavrix"}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Each driver in a segment of its own, its entry at 0100h and its
        // state at 0400h; the lowest first, so each knows the one below.
        FarPtr lower = digiBoard;
        FarPtr top{};
        for (size_t i = c.chain.size(); i-- > 0;) {
            FarPtr entry{0x0100, static_cast<uint16_t>(0x2000 + 0x1000 * i)};
            lower = PlaceDriver(entry, 0x0400, c.chain[i], lower);
            top = FarPtr{0x0400, entry.Segment};
        }
        OnTop(top);
        EXPECT_EQ(SameDriverInstalled("Tavrix"), c.copy) << c.what;
    }
}

TEST_F(InstalledCopyTest, AnEntryIsTakenForADriverOnlyByTheWholeLayout) {
    const FarPtr entry{0x0100, 0x2000};
    struct Case {
        const char* what;
        uint16_t offset;  // of the byte changed in the entry header
        uint8_t value;
    } cases[] = {
        {"no short jump first", 0, 0xE9},
        {"no FOSSIL signature", 6, 0x55},
        {"the state's offset elsewhere", 2, 0x01},
    };
    for (const Case& c : cases) {
        SetUp();
        PlaceDriver(entry, 0x0400, "Tavrix", FarPtr{});
        FarPtr state;
        ASSERT_TRUE(DriverStateAtEntry(entry, state)) << c.what;
        EXPECT_EQ(state, (FarPtr{0x0400, 0x2000})) << c.what;
        SimAt(FarAdvance(entry, c.offset))[0] = c.value;
        EXPECT_FALSE(DriverStateAtEntry(entry, state)) << c.what;
    }
    // A header that would run past the end of its segment is not read.
    SetUp();
    FarPtr state;
    EXPECT_FALSE(DriverStateAtEntry(FarPtr{0xFFFA, 0x2000}, state));
}

// A driver whose lower-driver vector leads back to itself: the walk ends.
TEST_F(InstalledCopyTest, ALoopInTheChainEnds) {
    FarPtr entry{0x0100, 0x2000};
    PlaceDriver(entry, 0x0400, "Xirvat", entry);
    OnTop(FarPtr{0x0400, 0x2000});
    EXPECT_FALSE(SameDriverInstalled("Tavrix"));
    EXPECT_TRUE(SameDriverInstalled("Xirvat"));
}

TEST_F(InstalledCopyTest, TheNameAtAStateIsOneOfTheTwo) {
    const FarPtr state{0x0400, 0x2000};
    EXPECT_EQ(DriverNameAtState(state), nullptr);
    PlaceDriver(FarPtr{0x0100, 0x2000}, 0x0400, "Xirvat", FarPtr{});
    EXPECT_STREQ(DriverNameAtState(state), "Xirvat");
    PlaceDriver(FarPtr{0x0100, 0x2000}, 0x0400, "Tavrix", FarPtr{});
    EXPECT_STREQ(DriverNameAtState(state), "Tavrix");
}

}  // namespace
