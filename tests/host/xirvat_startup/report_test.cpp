// The banner, the DEL keyword and the report of the FOSSIL driver's
// information block, and what start-up does when no FOSSIL driver answers.
#include <cstring>

#include "resident/interrupt_slots.h"
#include "tests/host/xirvat_startup/startup_fixture.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"
#include "xirvat/startup/fossil_report.h"

using namespace xirvat;

namespace {

const char kBanner[] = "XIRVAT V2.2:  Copyright (c) the Tavrix developers\r\n";

class ReportTest : public StartupTest {
protected:
    static constexpr FarPtr kInfoBuffer{0x0003, 0x3000};

    void SetUp() override {
        StartupTest::SetUp();
        state->FossilInfoBuffer = kInfoBuffer;
    }

    void SetIdent(const char* text) {
        std::memset(sim->Ident, 0, sizeof sim->Ident);
        std::strcpy(sim->Ident, text);
    }
};

TEST_F(ReportTest, ShowsTheBlockAsTheDriverFilledIt) {
    sim->Revision = 27;
    sim->Ports[0].InputSize = 2048;
    sim->Ports[0].OutputSize = 1024;
    SimFossilArrive(*sim, 0, 'x');  // so that the free counts differ from the sizes
    SetIdent("Twenty-char FOSSIL 1");

    EXPECT_TRUE(ReportFossilDriver(*state));
    // The simulated driver's rings hold 256 bytes, whatever size it reports.
    EXPECT_EQ(Output(), std::string(kBanner) +
                            "    Size: 19\r\n"
                            "     Ver: 5\r\n"
                            "     Rev: 27\r\n"
                            "  Insize: 2048\r\n"
                            " InAvail: 2047\r\n"
                            " Outsize: 1024\r\n"
                            "OutAvail: 1024\r\n"
                            "   Ident: Twenty-char FOSSIL 1\r\n");

    ASSERT_EQ(sim->LogCount, 1u);
    const RegisterFrame& call = sim->Log[0].Before;
    EXPECT_EQ(call.AX, 0x1B00);
    EXPECT_EQ(call.CX, 19);
    EXPECT_EQ(call.DX, 0);
    EXPECT_EQ(call.ES, kInfoBuffer.Segment);
    EXPECT_EQ(call.DI, kInfoBuffer.Offset);
    EXPECT_EQ(FarReadWord(kInfoBuffer), 19) << "the block stays in the buffer for functions 0Ah and 12h";
}

TEST_F(ReportTest, IdentBeginningWithZeroShowsTheLabelOnly) {
    SetIdent("");
    EXPECT_TRUE(ReportFossilDriver(*state));
    EXPECT_NE(Output().find("OutAvail: 256\r\n   Ident: \r\n"), std::string::npos) << Output();
    EXPECT_EQ(Output().substr(Output().size() - 12), "   Ident: \r\n");
}

TEST_F(ReportTest, DelOnlyAsTheExactFirstParameter) {
    const struct {
        std::vector<std::string> params;
        uint8_t expected;
    } cases[] = {
        {{"DEL"}, 1},         {{"DEL", "more"}, 1}, {{"del"}, 0}, {{"Del"}, 0}, {{"DELETE"}, 0},
        {{"DE"}, 0},          {{}, 0},              {{"X", "DEL"}, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        state->DelToBackspace = 0xEE;
        SetParams(c.params);
        EXPECT_TRUE(ReportFossilDriver(*state));
        EXPECT_EQ(state->DelToBackspace, c.expected) << (c.params.empty() ? "(none)" : c.params[0]);
    }
}

// Start-up must recognise that nothing trustworthy answered before the
// report reads the block, and above all before it follows the
// identification pointer.
TEST_F(ReportTest, NoFossilDriverStopsBeforeTheReport) {
    const char kNoDriver[] = "ERROR: No FOSSIL driver found on INT 14h, NOT INSTALLED\r\n";
    const char kNoInfoCall[] = "ERROR: The FOSSIL driver has no information call (1Bh), NOT INSTALLED\r\n";
    const char kBadBlock[] =
        "ERROR: The FOSSIL driver gave no valid information block, NOT INSTALLED\r\n"
        "A driver may answer only once a port is initialised: PORTMODE 0 INIT first\r\n";
    const struct {
        const char* name;
        std::function<void(ReportTest&)> arrange;
        const char* message;
        bool infoCallMade;
    } cases[] = {
        {"null vector", [](ReportTest&) { SetVector(0x14, FarPtr{0, 0}); }, kNoDriver, false},
        {"no signature (a BIOS handler)", [](ReportTest&) { WriteEntryHeader(kFossilEntry, 0x0000, 0x1B); },
         kNoDriver, false},
        {"signature one byte off", [](ReportTest&) { WriteEntryHeader(kFossilEntry, 0x1955, 0x1B); }, kNoDriver,
         false},
        {"highest function 1Ah", [](ReportTest&) { WriteEntryHeader(kFossilEntry, 0x1954, 0x1A); }, kNoInfoCall,
         false},
        {"the call changes nothing", [](ReportTest&) { SilenceInterrupt14(); }, kBadBlock, true},
        {"AX = FFFFh", [](ReportTest&) { AnswerInterrupt14([](RegisterFrame& p) { p.AX = 0xFFFF; }); },
         kBadBlock, true},
        {"15 bytes written",
         [](ReportTest&) {
             AnswerInterrupt14([](RegisterFrame& p) {
                 FarWriteWord(FarPtr{p.DI, p.ES}, 19);
                 p.AX = 15;
             });
         },
         kBadBlock, true},
        {"19 bytes said, size field 0",
         [](ReportTest&) { AnswerInterrupt14([](RegisterFrame& p) { p.AX = 19; }); }, kBadBlock, true},
    };
    for (const auto& c : cases) {
        SetUp();
        // What an unfilled block would send the report to.
        FarWritePointer(FarAdvance(kInfoBuffer, 4), FarPtr{0x0000, 0xF000});
        c.arrange(*this);
        EXPECT_FALSE(ReportFossilDriver(*state)) << c.name;
        EXPECT_EQ(Output(), std::string(kBanner) + c.message) << c.name;
        if (!c.infoCallMade) {
            EXPECT_EQ(sim->LogCount, 0u) << c.name << ": the information call was made";
        }
    }
}

TEST_F(ReportTest, SixteenBytesAreEnoughForTheReport) {
    AnswerInterrupt14([](RegisterFrame& p) {
        const uint8_t block[16] = {16, 0, 5, 3, 0x00, 0x01, 0x00, 0x30, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x7F, 0x00};
        FarCopyOut(FarPtr{p.DI, p.ES}, block, sizeof block);
        FarCopyOut(FarPtr{0x0100, 0x3000}, "Short", 6);
        p.AX = 16;
    });
    EXPECT_TRUE(ReportFossilDriver(*state));
    EXPECT_NE(Output().find("    Size: 16\r\n"), std::string::npos);
    EXPECT_NE(Output().find("OutAvail: 127\r\n   Ident: Short\r\n"), std::string::npos) << Output();
}

// On DOS 10 and up the resident manager's INT 14h wrapper is on top by the
// time the report runs; the signature is looked for below it.
TEST_F(ReportTest, LooksBelowTheManagersSerialWrapper) {
    const FarPtr wrapper{0x0260, 0xC900};
    ASSERT_TRUE(HookInterrupt(0x14, 6, wrapper));
    EXPECT_TRUE(ReportFossilDriver(*state));
    EXPECT_NE(Output().find("   Ident: "), std::string::npos) << Output();

    SetUp();
    ASSERT_TRUE(HookInterrupt(0x14, 6, wrapper));
    WriteEntryHeader(kFossilEntry, 0x0000, 0x00);
    WriteEntryHeader(wrapper, 0x1954, 0x1B);  // the wrapper's own bytes do not count
    EXPECT_FALSE(ReportFossilDriver(*state));
}

}  // namespace
