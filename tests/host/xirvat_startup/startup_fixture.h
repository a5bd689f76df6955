#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/far_memory.h"
#include "common/software_interrupt.h"
#include "tests/doubles/sim_fossil.h"
#include "xirvat/xirvat_state.h"

using namespace xirvat;

// A machine as xirvat finds it at start: DOS 5.00, the PSP at 0800h, the
// heap at 9000:0000, every vector holding a value of its own, and the
// simulated FOSSIL driver on INT 14h with the FOSSIL signature at its entry
// (highest function 1Bh) and answering INT 14h calls.
class StartupTest : public ::testing::Test {
protected:
    static constexpr uint16_t kPsp = 0x0800;
    static constexpr FarPtr kFossilEntry{0x0120, 0xC800};
    static constexpr FarPtr kAdapterEntry{0x0345, 0x0800};
    static constexpr FarPtr kHeapStart{0, 0x9000};

    void SetUp() override;

    static FarPtr Original(uint8_t vector) { return FarPtr{static_cast<uint16_t>(0x1000 + vector * 4), 0xF000}; }
    static FarPtr Vector(uint8_t vector);
    static void SetVector(uint8_t vector, FarPtr value);
    // Vectors that no longer hold their value from SetUp, as numbers.
    static std::vector<int> ChangedVectors();

    // The bytes at the entry that a FOSSIL driver's INT 14h handler starts
    // with: signature at offset 6, highest function at offset 8.
    static void WriteEntryHeader(FarPtr entry, uint16_t signature, uint8_t highestFunction);
    // Something on INT 14h that answers no call: every register stays.
    static void SilenceInterrupt14();
    // INT 14h answered by this function instead of the simulated driver.
    static void AnswerInterrupt14(std::function<void(RegisterFrame&)> answer);

    static void SetParams(std::vector<std::string> params);
    static const std::string& Output();

    SimFossil* sim = nullptr;
    XirvatState* state = nullptr;
};
