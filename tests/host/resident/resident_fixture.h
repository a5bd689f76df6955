#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/far_memory.h"

// A fresh simulated machine for each test: every vector holds a distinct
// value of its own, DOS 5.00, the program's PSP at 0800h with its memory
// block ending at 9800h and the heap top at 9000:0000, and the resident
// unit's state as it is at load.
class ResidentTest : public ::testing::Test {
protected:
    static constexpr uint16_t kPsp = 0x0800;
    static constexpr uint16_t kMemoryTop = 0x9800;
    static constexpr uint16_t kEnvironment = 0x0700;

    void SetUp() override;

    static FarPtr Original(uint8_t vector) { return FarPtr{static_cast<uint16_t>(0x1000 + vector * 4), 0xF000}; }
    static FarPtr Vector(uint8_t vector);
    static void SetVector(uint8_t vector, FarPtr value);
    // The vectors that differ from Original, as "vv=SSSS:OOOO" entries.
    static std::vector<std::string> ChangedVectors();
    static std::vector<std::string>& DosLog();
    // DOS version as INT 21h AH=30h reports it.
    static void SetDosVersion(uint8_t major, uint8_t minor);
};

// Far pointers print as SSSS:OOOO in failure messages.
std::string FarText(FarPtr p);
inline void PrintTo(FarPtr p, std::ostream* os) { *os << FarText(p); }
