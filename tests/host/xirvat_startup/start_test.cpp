// The whole start-up: port tables, the INT 14h hook and the lower-driver
// vector, the lines after the report, and going resident or failing to.
#include <cstring>

#include "dos/exit_actions.h"
#include "resident/interrupt_slots.h"
#include "tests/doubles/resident_copy.h"
#include "tests/host/xirvat_startup/startup_fixture.h"
#include "tests/platform/sim_dos.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"
#include "xirvat/startup/xirvat_start.h"

using namespace xirvat;

namespace {

// The private stacks' move, as the DOS side makes it: where start-up put
// them, and their new end after a fixed size.
constexpr uint16_t kStacksBytes = 600;
uint8_t* gStacksAt = nullptr;
uint8_t* MoveStacksForTest(uint8_t* start) {
    gStacksAt = start;
    return start + kStacksBytes;
}

class StartTest : public StartupTest {
protected:
    // Runs start-up to its end: true when the program stayed resident.
    bool Start(uint8_t* exitCode = nullptr) {
        try {
            gStacksAt = nullptr;
            XirvatStart(*state, kAdapterEntry, TickEntries{kTimerEntry, kCountingPassThrough, &previousTimer},
                        MoveStacksForTest);
            if (exitCode) *exitCode = 0;
            RunExitActions();  // the program's normal end
            return false;
        } catch (const SimProgramEnd& end) {
            if (exitCode) *exitCode = end.ExitCode;
            return false;
        } catch (const SimStayedResident& stayed) {
            kept = stayed;
            return true;
        }
    }

    // The output after the eight report lines.
    std::string AfterReport() const {
        std::string::size_type ident = Output().find("   Ident: ");
        if (ident == std::string::npos) return "(no report)";
        return Output().substr(Output().find("\r\n", ident) + 2);
    }

    // What going resident keeps when the resident part ends at end: from
    // the PSP through the paragraph that holds end.
    static uint16_t ParagraphsThrough(FarPtr end) {
        return static_cast<uint16_t>(((uint32_t{end.Segment} << 4) + end.Offset) / 16 - kPsp + 1);
    }

    SimStayedResident kept{};
    static constexpr FarPtr kTimerEntry{0x0200, 0x3000};
    static constexpr FarPtr kCountingPassThrough{0x0300, 0x3000};
    FarPtr previousTimer{};
};

TEST_F(StartTest, InstallsWithEveryPortInFossilModeAndStaysResident) {
    std::memset(state, 0xEE, sizeof *state);  // so that the set-up shows
    WriteEntryHeader(kFossilEntry, 0x1954, 0x1D);
    SimDos().KeepResidentSucceeds = true;
    ASSERT_TRUE(Start());

    EXPECT_EQ(AfterReport(), "Tavrix Installed OK\r\n0\r\n0\r\n");
    EXPECT_EQ(Vector(0x14), kAdapterEntry);
    EXPECT_EQ(state->LowerDriver, kFossilEntry);
    EXPECT_EQ(SlotPrevious(kDriverEntrySlot), kFossilEntry);
    EXPECT_EQ(state->PassThroughTarget, kFossilEntry) << "pass-throughs go straight on until a control call";
    EXPECT_EQ(state->CountingPassThrough, kCountingPassThrough);
    EXPECT_EQ(Vector(0x08), kTimerEntry);
    EXPECT_EQ(previousTimer, SlotPrevious(kTimerSlot)) << "the tick chains to what held INT 08h";
    EXPECT_EQ(state->PassThroughsInside, 0);
    for (uint8_t count : state->HeldAtLastTick) EXPECT_EQ(count, 0);
    EXPECT_EQ(FarReadByte(FarAdvance(kAdapterEntry, 8)), 0x1D) << "the adapter's signature names the driver's highest function";
    for (unsigned port = 0; port < kPortCount; ++port) {
        const uint8_t* record = reinterpret_cast<const uint8_t*>(&state->PortTable[port]);
        std::vector<uint8_t> expected(sizeof(PortControlRecord), 0x00);
        expected[0] = 0x01;
        EXPECT_EQ(std::vector<uint8_t>(record, record + sizeof(PortControlRecord)), expected) << "port " << port;
        const uint8_t* area = reinterpret_cast<const uint8_t*>(&state->OutputAreas[port]);
        EXPECT_EQ(std::vector<uint8_t>(area, area + sizeof(PortOutputArea)), std::vector<uint8_t>(sizeof(PortOutputArea), 0x00))
            << "port " << port;
    }
    // The name a second copy looks for, right after the lower-driver vector.
    EXPECT_STREQ(state->Identification, "Xirvat");
    // Nothing beyond the two tables is cleared: their sizes are exact.
    EXPECT_EQ(state->FlushFrame.BP, 0xEEEE);
    EXPECT_EQ(state->LowerDriver.Offset, kFossilEntry.Offset);

    // The flush's block writes name the held characters from this address.
    EXPECT_EQ(state->OutputAreasAddress, FarAddressOf(state->OutputAreas));

    // The info buffer is the state's own; the state ends the resident
    // part, and of it going resident keeps everything up to the last area,
    // then the private stacks after it.
    EXPECT_EQ(state->FossilInfoBuffer, FarAddressOf(state->FossilInfo));
    EXPECT_EQ(state->PortsWithoutArea, 0);
    EXPECT_EQ(kept.ExitCode, 0);
    EXPECT_EQ(gStacksAt, reinterpret_cast<uint8_t*>(state->OutputAreas + kPortCount));
    EXPECT_EQ(kept.Paragraphs, ParagraphsThrough(FarAddressOf(gStacksAt + kStacksBytes)));
}

TEST_F(StartTest, FailureToGoResidentNamesTheSizeEndsWithCode4AndPutsInt14hBack) {
    // The heap top lies in the 1234th paragraph, below the state.
    SimRuntimeReset(FarPtr{0x0003, static_cast<uint16_t>(kPsp + 1233)}, FarPtr{0, 0x9100});
    SimRuntime().Psp = kPsp;
    SimDos().KeepResidentSucceeds = false;  // DOS does not keep the program
    uint8_t exitCode = 0xFF;
    ASSERT_FALSE(Start(&exitCode));

    EXPECT_EQ(AfterReport(),
              "Tavrix Installed OK\r\n0\r\n0\r\n"
              "\a\a\aERROR: Failed to go resident, NOT INSTALLED1234\r\n");
    EXPECT_EQ(SimDos().KeptParagraphs, 1234);
    EXPECT_EQ(exitCode, kExitNotResident);
    EXPECT_EQ(kExitNotResident, 4);
    EXPECT_EQ(ChangedVectors(), std::vector<int>{}) << "the exit actions unhook everything";
}

TEST_F(StartTest, NoFossilDriverEndsWithCode2AndNothingHooked) {
    WriteEntryHeader(kFossilEntry, 0x0000, 0x00);
    uint8_t exitCode = 0;
    ASSERT_FALSE(Start(&exitCode));
    EXPECT_EQ(exitCode, kExitNoLowerDriver);
    EXPECT_EQ(kExitNoLowerDriver, 2);
    EXPECT_EQ(Output().find("Tavrix Installed OK"), std::string::npos);
    EXPECT_EQ(ChangedVectors(), std::vector<int>{});
    EXPECT_EQ(SimDos().KeptParagraphs, 0) << "never tried to go resident";
}

// PORTS=n gives areas to ports 0 to n - 1: the report says so, the others
// are counted out, and going resident keeps 245 bytes less for each.
TEST_F(StartTest, PortsKeepsTheAreasOfTheFirstPortsOnly) {
    struct Case {
        std::vector<std::string> Params;
        uint8_t Ports;
        const char* Line;  // before "Tavrix Installed OK"
        uint8_t Del;
    };
    const Case cases[] = {
        {{}, 25, "", 0},
        {{"PORTS=25"}, 25, "", 0},
        {{"PORTS=3"}, 3, "PORTS=3: ports 0 to 2 can be switched to DIGI\r\n", 0},
        {{"PORTS=1"}, 1, "PORTS=1: ports 0 to 0 can be switched to DIGI\r\n", 0},
        {{"DEL", "PORTS=$18"}, 24, "PORTS=24: ports 0 to 23 can be switched to DIGI\r\n", 1},
        {{"PORTS=9", "X", "PORTS=4"}, 4, "PORTS=4: ports 0 to 3 can be switched to DIGI\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ports);
        SetUp();
        SetParams(c.Params);
        SimDos().KeepResidentSucceeds = true;
        ASSERT_TRUE(Start()) << Output();
        EXPECT_EQ(AfterReport(), std::string(c.Line) + "Tavrix Installed OK\r\n0\r\n0\r\n");
        EXPECT_EQ(state->PortsWithoutArea, kPortCount - c.Ports);
        EXPECT_EQ(state->DelToBackspace, c.Del);
        EXPECT_EQ(gStacksAt, reinterpret_cast<uint8_t*>(state->OutputAreas + c.Ports));
        EXPECT_EQ(kept.Paragraphs, ParagraphsThrough(FarAddressOf(gStacksAt + kStacksBytes)));
        uint32_t bytesLeftOut = 245u * (kPortCount - c.Ports);
        uint32_t allAreas = ParagraphsThrough(FarAdvance(FarAddressOf(state->OutputAreas + kPortCount), kStacksBytes));
        EXPECT_LE((allAreas - kept.Paragraphs) * 16u, bytesLeftOut + 15u);
        EXPECT_GE((allAreas - kept.Paragraphs) * 16u + 15u, bytesLeftOut);
    }
}

// A PORTS=n out of range is refused before the FOSSIL driver is asked:
// the value as typed, exit code 2, nothing hooked, nothing kept.
TEST_F(StartTest, PortsOutOfRangeEndsWithCode2BeforeTheReport) {
    for (const char* word : {"PORTS=0", "PORTS=26", "PORTS=x", "PORTS=", "PORTS=-1", "PORTS=259", "PORTS=3x"}) {
        SCOPED_TRACE(word);
        SetUp();
        SetParams({"DEL", word});
        std::vector<uint16_t> functions;
        SimSetInterruptHandler(0x14, [this, &functions](RegisterFrame& frame) {
            functions.push_back(frame.AX);
            SimFossilServe(*sim, frame);
        });
        SimDos().KeepResidentSucceeds = true;
        uint8_t exitCode = 0;
        ASSERT_FALSE(Start(&exitCode));
        EXPECT_EQ(exitCode, kExitNoLowerDriver);
        EXPECT_EQ(Output(), std::string("XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\n") + word +
                                ": the number of ports must be 1 to 25 - XIRVAT NOT INSTALLED.\r\n");
        EXPECT_EQ(functions, std::vector<uint16_t>{0x55AA}) << "only the look for a copy";
        EXPECT_EQ(ChangedVectors(), std::vector<int>{});
        EXPECT_EQ(SimDos().KeptParagraphs, 0);
    }
}

// DOS 10 and up: the manager's INT 14h wrapper is hooked first, so it is
// what the adapter calls down to, and the report still finds the driver.
TEST_F(StartTest, OnDos10TheManagersWrapperBecomesTheLowerDriver) {
    SimDos().Version = 0x000A;
    SimDos().KeepResidentSucceeds = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(AfterReport(), "Tavrix Installed OK\r\n0\r\n0\r\n");
    EXPECT_EQ(state->LowerDriver, SlotPrevious(kDriverEntrySlot));
    EXPECT_EQ(SlotPrevious(6), kFossilEntry);
    EXPECT_EQ(state->LowerDriver, InterruptSlotTable[6 - 1].Handler);
    EXPECT_EQ(Vector(0x14), kAdapterEntry);
}

// INT 14h answers the control call as a resident xirvat does: ES:BX at
// its port 0 record, its name 879 bytes further on.  The banner, the line
// that says so and exit code 3, before the information call; nothing
// hooked.  The same reply from a driver of another name is no copy.
TEST_F(StartTest, ACopyOfItselfOnInt14hEndsStartUpWithExitCodeThree) {
    constexpr FarPtr kOtherRecord{0x0400, 0x5000};
    for (const char* name : {"Xirvat", "Tavrix"}) {
        SetUp();
        WriteEntryHeader(kFossilEntry, 0x1954, 0x1D);
        SimDos().KeepResidentSucceeds = true;
        std::vector<uint16_t> functions;
        SimFossil* driver = sim;
        SimResidentCopyOnInt14(kOtherRecord, name, [driver](RegisterFrame& frame) { SimFossilServe(*driver, frame); },
                               functions);
        uint8_t exitCode = 0xFF;
        bool resident = Start(&exitCode);
        if (std::string(name) == "Xirvat") {
            EXPECT_FALSE(resident);
            EXPECT_EQ(exitCode, 3);
            EXPECT_EQ(Output(), "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\nXIRVAT is already installed\r\n");
            EXPECT_EQ(functions, std::vector<uint16_t>{0x55AA});
            EXPECT_EQ(ChangedVectors(), std::vector<int>{});
        } else {
            EXPECT_TRUE(resident) << Output();
            ASSERT_GE(functions.size(), 2u);
            EXPECT_EQ(functions[0], 0x55AA);
            EXPECT_EQ(functions[1], 0x1B00);
        }
    }
}

}  // namespace
