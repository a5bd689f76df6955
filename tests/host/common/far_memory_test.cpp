#include "common/far_memory.h"

#include <gtest/gtest.h>

#include "tests/platform/sim_memory.h"

TEST(FarMemoryTest, SegmentAndOffsetNameTheSameByteAsRealMode) {
    SimMemoryClear();
    FarWriteWord(FarPtr{0x0010, 0x1234}, 0xBEEF);
    EXPECT_EQ(FarReadByte(FarPtr{0x0000, 0x1235}), 0xEF);  // 1234:0010 is 1235:0000
    EXPECT_EQ(FarReadByte(FarPtr{0x0001, 0x1235}), 0xBE);
    EXPECT_EQ(FarReadWord(FarPtr{0x0350, 0x1200}), 0xBEEF);
}

TEST(FarMemoryTest, WordsAndPointersAreLittleEndianOffsetFirst) {
    SimMemoryClear();
    FarWritePointer(FarPtr{0x0050, 0}, FarPtr{0x1234, 0xF000});
    EXPECT_EQ(FarReadWord(FarPtr{0x0050, 0}), 0x1234);
    EXPECT_EQ(FarReadWord(FarPtr{0x0052, 0}), 0xF000);
    EXPECT_EQ(FarReadDword(FarPtr{0x0050, 0}), 0xF0001234u);
    EXPECT_EQ(FarReadPointer(FarPtr{0x0050, 0}), (FarPtr{0x1234, 0xF000}));
}

TEST(FarMemoryTest, OffsetsWrapInsideTheSegment) {
    SimMemoryClear();
    FarWriteWord(FarPtr{0xFFFF, 0x2000}, 0x1122);
    EXPECT_EQ(FarReadByte(FarPtr{0xFFFF, 0x2000}), 0x22);
    EXPECT_EQ(FarReadByte(FarPtr{0x0000, 0x2000}), 0x11);
}

TEST(FarMemoryTest, DataPlacedInSimulatedMemoryHasItsFarAddress) {
    struct Block {
        uint8_t bytes[40];
    };
    Block& block = SimPlaceData<Block>(0x3000);
    EXPECT_EQ(FarAddressOf(&block.bytes[35]), (FarPtr{35, 0x3000}));
    block.bytes[3] = 0x77;
    EXPECT_EQ(FarReadByte(FarPtr{3, 0x3000}), 0x77);
}
