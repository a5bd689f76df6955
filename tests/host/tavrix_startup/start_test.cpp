// The whole start-up on a simulated machine: the resident support, the
// report, the hook of INT 14h with the lower-driver vector, going
// resident, and the ends that leave nothing hooked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/manager_handlers.h"
#include "tavrix/startup/tavrix_start.h"
#include "tavrix/tavrix_state.h"
#include "tests/doubles/resident_copy.h"
#include "tests/doubles/sim_digiboard.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

using namespace tavrix;

namespace {

constexpr uint16_t kPsp = 0x0800;
constexpr uint16_t kMemoryTop = 0x9800;
constexpr uint16_t kResidentParagraphs = 1234;
constexpr FarPtr kRequestEntry{0x0F00, kPsp};
constexpr uint16_t kStateSegment = 0x0900;

const std::string kReport =
    "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\n"
    "# channels  : 24\r\n"
    "1st Channel : 0\r\n"
    "Digi Ver    : 3.20\r\n"
    "Total Boards: 3\r\n"
    "Board type : PC/8e at D000:0000, channels 0-7\r\n"
    "Board type : PC/8i at D400:0000, channels 8-15\r\n"
    "Board type : PC/8m at D800:0000, channels 16-23\r\n";

FarPtr Original(uint8_t vector) { return FarPtr{static_cast<uint16_t>(0x1000 + vector * 4), 0xF000}; }
FarPtr Vector(uint8_t vector) { return FarReadPointer(FarPtr{static_cast<uint16_t>(vector * 4), 0}); }

std::string FarText(FarPtr p) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", p.Segment, p.Offset);
    return text;
}

std::vector<std::string> ChangedVectors() {
    std::vector<std::string> changed;
    for (int n = 0; n < 256; ++n) {
        if (Vector(static_cast<uint8_t>(n)) != Original(static_cast<uint8_t>(n))) {
            char text[8];
            std::snprintf(text, sizeof text, "%02X=", n);
            changed.push_back(text + FarText(Vector(static_cast<uint8_t>(n))));
        }
    }
    return changed;
}

class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimClearInterruptHandlers();
        for (int n = 0; n < 256; ++n) {
            FarWritePointer(FarPtr{static_cast<uint16_t>(n * 4), 0}, Original(static_cast<uint8_t>(n)));
        }
        SimDosReset();
        SimDos().Psp = kPsp;
        // The heap top in the paragraph that makes the resident size 1234.
        SimRuntimeReset(FarPtr{0, kPsp + kResidentParagraphs - 1}, FarPtr{0, kMemoryTop});
        SimRuntime().Psp = kPsp;
        SimRuntimeLayEnvironment();
        FarWriteWord(FarPtr{0x02, kPsp}, kMemoryTop);
        // The resident unit as it is at load.
        ManagerInitialised = TimerPatchPending = ResidentFlag = 0;

        sim = std::make_unique<SimDigiBoard>();
        SimDigiBoardReset(*sim);
        SimDigiBoard* driver = sim.get();
        SimSetInterruptHandler(0x14, [driver](RegisterFrame& regs) { SimDigiBoardServe(*driver, regs); });

        state = &SimPlaceData<TavrixState>(kStateSegment);
        // Whatever the memory held: start-up must clear the table itself.
        for (PortControlRecord& record : state->PortTable) {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
            for (unsigned i = 0; i < sizeof record; ++i) bytes[i] = 0xA5;
        }
        state->LowerDriver = FarPtr{0xDEAD, 0xBEEF};
        state->FirstChannel = state->ChannelCount = 0xA5;
    }
    void TearDown() override { SimClearInterruptHandlers(); }

    static void SetDosVersion(uint8_t major) { SimDos().Version = major; }

    // A timer handler that carries the marker of the resident program that
    // the manager patches, without the code it patches: going resident is
    // then refused.
    static void PlaceUnpatchableTimerHandler() {
        FarPtr handler = Original(0x08);
        const uint8_t before[] = {0x90, 'S', 'K', 'B', 'I'};
        for (uint16_t i = 0; i < 5; ++i) FarWriteByte(FarPtr{static_cast<uint16_t>(handler.Offset - 5 + i), handler.Segment}, before[i]);
    }

    bool TableIsClear() const {
        for (const PortControlRecord& record : state->PortTable) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
            for (unsigned i = 0; i < sizeof record; ++i) {
                if (bytes[i] != 0) return false;
            }
        }
        return true;
    }

    std::unique_ptr<SimDigiBoard> sim;
    TavrixState* state = nullptr;
};

TEST_F(StartTest, InstallsInFrontOfTheDigiBoardDriverAndStaysResident) {
    SimDos().KeepResidentSucceeds = true;
    try {
        TavrixStart(*state, kRequestEntry);
        FAIL() << "start-up came back";
    } catch (const SimStayedResident& resident) {
        EXPECT_EQ(resident.ExitCode, 0);
        EXPECT_EQ(resident.Paragraphs, kResidentParagraphs);
    }
    EXPECT_EQ(SimRuntime().StandardOutput, kReport + "Tavrix Installed OK\r\n");
    EXPECT_TRUE(TableIsClear());
    EXPECT_EQ(Vector(0x14), kRequestEntry);
    EXPECT_EQ(state->LowerDriver, Original(0x14));
    EXPECT_TRUE(InterruptSlotTable[kDriverEntrySlot - 1].InUse);
    EXPECT_STREQ(state->Identification, "Tavrix");
    // The ports 0 to 23 of the boards the report shows.
    EXPECT_EQ(state->FirstChannel, 0);
    EXPECT_EQ(state->ChannelCount, 24);
}

// From DOS 10 on the manager wraps INT 14h first, and that wrapper is
// what tavrix calls down to.
TEST_F(StartTest, OnDosTenTheLowerDriverIsTheManagersSerialWrapper) {
    SetDosVersion(10);
    SimDos().KeepResidentSucceeds = true;
    EXPECT_THROW(TavrixStart(*state, kRequestEntry), SimStayedResident);
    EXPECT_EQ(Vector(0x14), kRequestEntry);
    EXPECT_EQ(state->LowerDriver, ManagerHandlerFor(6));
    EXPECT_EQ(FarPtr(InterruptSlotTable[6 - 1].Previous), Original(0x14));
}

// Both ways of failing to go resident: the manager refuses (a timer
// handler it cannot patch), or DOS comes back from the keep call.  Either
// ends with exit code 4 and every vector back.
TEST_F(StartTest, FailureToGoResidentNamesTheSizeEndsWithCode4AndPutsEveryVectorBack) {
    for (bool dosKeeps : {true, false}) {
        SetUp();
        if (dosKeeps) PlaceUnpatchableTimerHandler();
        SimDos().KeepResidentSucceeds = dosKeeps;
        int exitCode = -1;
        try {
            TavrixStart(*state, kRequestEntry);
            ADD_FAILURE() << "start-up came back";
        } catch (const SimProgramEnd& end) {
            exitCode = end.ExitCode;
            EXPECT_FALSE(end.RunTimeError);
        }
        EXPECT_EQ(exitCode, 4) << dosKeeps;
        EXPECT_EQ(SimRuntime().StandardOutput,
                  kReport + "Tavrix Installed OK\r\n\a\a\aERROR: Failed to go resident, TAVRIX NOT INSTALLED1234\r\n");
        EXPECT_EQ(ChangedVectors(), std::vector<std::string>{}) << dosKeeps;
        if (dosKeeps) {
            for (const std::string& call : SimDos().Log) EXPECT_EQ(call.find("KeepResident"), std::string::npos) << call;
        }
    }
}

TEST_F(StartTest, UnexpectedProbeResultHooksNothing) {
    SimClearInterruptHandlers();  // no DigiBoard driver
    try {
        TavrixStart(*state, kRequestEntry);
        FAIL() << "start-up came back";
    } catch (const SimProgramEnd& end) {
        EXPECT_EQ(end.ExitCode, 2);
        EXPECT_FALSE(end.RunTimeError);
    }
    EXPECT_EQ(SimRuntime().StandardOutput,
              "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\n\r\n"
              "Unexpected DigiBoard Result 0601 0000 0000 0018 - TAVRIX NOT INSTALLED.\r\n");
    EXPECT_EQ(ChangedVectors(), std::vector<std::string>{});
    EXPECT_EQ(state->LowerDriver, (FarPtr{0xDEAD, 0xBEEF}));
}

// INT 14h answers the control call as a resident copy would: ES:BX at its
// port 0 record, its name 879 bytes on.  A copy of tavrix ends start-up
// after the banner with exit code 3 and no probe; xirvat's name is no copy.
TEST_F(StartTest, ACopyOfItselfOnInt14hEndsStartUpWithExitCodeThree) {
    constexpr FarPtr kOtherRecord{0x0300, 0x6000};
    for (const char* name : {"Tavrix", "Xirvat"}) {
        SetUp();
        SimDos().KeepResidentSucceeds = true;
        std::vector<uint16_t> calls;
        SimDigiBoard* driver = sim.get();
        SimResidentCopyOnInt14(kOtherRecord, name, [driver](RegisterFrame& frame) { SimDigiBoardServe(*driver, frame); },
                               calls);
        if (std::string(name) == "Tavrix") {
            try {
                TavrixStart(*state, kRequestEntry);
                FAIL() << "start-up came back";
            } catch (const SimProgramEnd& end) {
                EXPECT_EQ(end.ExitCode, 3);
                EXPECT_FALSE(end.RunTimeError);
            }
            EXPECT_EQ(SimRuntime().StandardOutput,
                      "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\nTAVRIX is already installed\r\n");
            EXPECT_EQ(calls, std::vector<uint16_t>{0x55AA});
            EXPECT_EQ(ChangedVectors(), std::vector<std::string>{});
            EXPECT_EQ(state->LowerDriver, (FarPtr{0xDEAD, 0xBEEF}));
        } else {
            EXPECT_THROW(TavrixStart(*state, kRequestEntry), SimStayedResident);
            EXPECT_EQ(SimRuntime().StandardOutput, kReport + "Tavrix Installed OK\r\n");
            ASSERT_GE(calls.size(), 2u);
            EXPECT_EQ(calls[0], 0x55AA);
            EXPECT_EQ(calls[1], 0x0601);
        }
    }
}

// The hook cannot fail in a real start (slot 16 is freed just before), but
// if it did, the success line is left out and the rest goes on as usual.
TEST_F(StartTest, AFailedHookPrintsNoSuccessLineAndStillCopiesTheSlot) {
    InitInterruptSlots();
    constexpr FarPtr kOtherHandler{0x0100, 0x5000};
    ASSERT_TRUE(HookInterrupt(0x60, kDriverEntrySlot, kOtherHandler));
    SetUpDriverState(*state);
    EXPECT_FALSE(HookRequestEntry(*state, kRequestEntry));
    EXPECT_EQ(SimRuntime().StandardOutput, "");
    EXPECT_EQ(Vector(0x14), Original(0x14));
    EXPECT_EQ(state->LowerDriver, Original(0x60));
    EXPECT_TRUE(TableIsClear());
}

}  // namespace
