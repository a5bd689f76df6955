// The start-up report against a DigiBoard driver on INT 14h: the probe
// loop, the summary and the board lines, and the unexpected answers that
// end the program with exit code 2.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resident/exit_codes.h"
#include "tavrix/startup/report_digiboards.h"
#include "tests/doubles/sim_digiboard.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

using namespace tavrix;

namespace {

const std::string kBanner = "TAVRIX V2.2:  Copyright (c) the Tavrix developers\r\n";
constexpr int kReturned = -1;

struct Outcome {
    std::string Output;
    int ExitCode = kReturned;
    std::vector<RegisterFrame> Calls;  // as each INT 14h came in
};

// A driver written out by hand, for answers the simulated one never gives.
struct ScriptedDriver {
    uint16_t AnswerChannel;  // the probe is answered on this channel only
    RegisterFrame Answer;     // AX, BX, CX, DX of the probe answer
    std::vector<RegisterFrame> Boards;  // AL, BX, CX, SI of each board query, by index

    void Serve(RegisterFrame& regs) const {
        if (regs.AX == 0x0601 && regs.DX == AnswerChannel) {
            regs.AX = Answer.AX;
            regs.BX = Answer.BX;
            regs.CX = Answer.CX;
            regs.DX = Answer.DX;
        } else if (regs.AX == 0x0602 && regs.BX < Boards.size()) {
            const RegisterFrame& board = Boards[regs.BX];
            regs.AL = board.AL;
            regs.BX = board.BX;
            regs.CX = board.CX;
            regs.SI = board.SI;
        }
    }
};

RegisterFrame Regs(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t si = 0) {
    RegisterFrame regs{};
    regs.AX = ax;
    regs.BX = bx;
    regs.CX = cx;
    regs.DX = dx;
    regs.SI = si;
    return regs;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimRuntimeReset();
        SimClearInterruptHandlers();
        sim = std::make_unique<SimDigiBoard>();
        SimDigiBoardReset(*sim);
    }
    void TearDown() override { SimClearInterruptHandlers(); }

    // driver: nullptr leaves INT 14h without a handler (every call comes
    // back as it went in).
    Outcome Run(std::vector<std::string> params, std::function<void(RegisterFrame&)> driver) {
        Outcome outcome;
        SimRuntime().Params = std::move(params);
        if (driver) {
            SimSetInterruptHandler(0x14, [&outcome, driver](RegisterFrame& regs) {
                outcome.Calls.push_back(regs);
                driver(regs);
            });
        } else {
            SimSetInterruptHandler(0x14, [&outcome](RegisterFrame& regs) { outcome.Calls.push_back(regs); });
        }
        try {
            // Start-up ends with this code when the report says false.
            TavrixState state{};
            if (!ReportDigiBoards(state)) outcome.ExitCode = kExitNoLowerDriver;
        } catch (const SimProgramEnd& end) {
            EXPECT_FALSE(end.RunTimeError);
            outcome.ExitCode = end.ExitCode;
        }
        outcome.Output = SimRuntime().StandardOutput;
        return outcome;
    }

    std::function<void(RegisterFrame&)> Simulated() {
        SimDigiBoard* board = sim.get();
        return [board](RegisterFrame& regs) { SimDigiBoardServe(*board, regs); };
    }
    static std::function<void(RegisterFrame&)> Scripted(ScriptedDriver driver) {
        return [driver](RegisterFrame& regs) { driver.Serve(regs); };
    }

    static std::vector<uint16_t> ProbedChannels(const Outcome& outcome) {
        std::vector<uint16_t> channels;
        for (const RegisterFrame& call : outcome.Calls) {
            if (call.AX == 0x0601) channels.push_back(call.DX);
        }
        return channels;
    }
    static std::vector<uint16_t> Range(uint16_t from, uint16_t to) {
        std::vector<uint16_t> values;
        for (uint32_t v = from; v <= to; ++v) values.push_back(static_cast<uint16_t>(v));
        return values;
    }

    std::unique_ptr<SimDigiBoard> sim;
};

const std::string kThreeBoards =
    "# channels  : 24\r\n"
    "1st Channel : 0\r\n"
    "Digi Ver    : 3.20\r\n"
    "Total Boards: 3\r\n"
    "Board type : PC/8e at D000:0000, channels 0-7\r\n"
    "Board type : PC/8i at D400:0000, channels 8-15\r\n"
    "Board type : PC/8m at D800:0000, channels 16-23\r\n";

TEST_F(ReportTest, ThreeBoardsFromChannelZero) {
    Outcome outcome = Run({}, Simulated());
    EXPECT_EQ(outcome.ExitCode, kReturned);
    EXPECT_EQ(outcome.Output, kBanner + kThreeBoards);
    EXPECT_EQ(ProbedChannels(outcome), std::vector<uint16_t>{0});
}

// The parameter picks the first channel probed; what does not convert
// counts as no parameter, and further parameters are ignored.
TEST_F(ReportTest, StartingChannelFromTheFirstParameter) {
    struct Case {
        std::vector<std::string> Params;
        uint16_t Start;
    } cases[] = {
        {{}, 0},         {{"COM1"}, 0},  {{""}, 0},     {{"3x"}, 0},     {{"$10"}, 16},    {{"+7"}, 7},
        {{"  12"}, 12},  {{"$a"}, 10},   {{"5", "9"}, 5}, {{"$"}, 0},    {{"99999999999"}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        sim->FirstChannel = 20;  // no answer below 20, so every probe shows
        sim->ChannelCount = 4;
        Outcome outcome = Run(c.Params, Simulated());
        std::string params;
        for (const std::string& p : c.Params) params += "[" + p + "]";
        ASSERT_FALSE(outcome.Calls.empty()) << params;
        EXPECT_EQ(outcome.Calls[0].DX, c.Start) << params;
        EXPECT_EQ(outcome.Calls[0].BX, 0) << params;
        EXPECT_EQ(outcome.Calls[0].CX, 0) << params;
        EXPECT_EQ(ProbedChannels(outcome), Range(std::max<uint16_t>(c.Start, 0), 20)) << params;
    }
}

TEST_F(ReportTest, ProbesUpToTheFirstChannelThatAnswers) {
    sim->FirstChannel = 3;
    sim->ChannelCount = 16;
    sim->BoardCount = 2;
    sim->Boards[0] = SimDigiBoardCard{0x01, 0xC800, 8, 3};
    sim->Boards[1] = SimDigiBoardCard{0x02, 0xCC00, 8, 11};
    Outcome outcome = Run({}, Simulated());
    EXPECT_EQ(ProbedChannels(outcome), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(outcome.Output, kBanner +
                                  "# channels  : 16\r\n"
                                  "1st Channel : 3\r\n"
                                  "Digi Ver    : 3.20\r\n"
                                  "Total Boards: 2\r\n"
                                  "Board type : COM/8i at C800:0000, channels 3-10\r\n"
                                  "Board type : MC/8i at CC00:0000, channels 11-18\r\n");
}

// Each board query gets DX = SI + CX as the previous call left them (the
// first channel and the board count for board 0), SI passed on, and BP,
// DI, DS and ES as the previous call returned them.
TEST_F(ReportTest, BoardQueriesChainSiAndCx) {
    // The driver here moves BP and ES on by a step each call, which shows
    // each call got the previous one's; its own spoiling would hide that.
    sim->ClobberUnpromised = false;
    Outcome outcome = Run({}, [this](RegisterFrame& regs) {
        Simulated()(regs);
        regs.BP = static_cast<uint16_t>(regs.BP + 0x1111);
        regs.ES = static_cast<uint16_t>(regs.ES + 0x0101);
    });
    ASSERT_EQ(outcome.Calls.size(), 4u);
    struct Expected {
        uint16_t BX, DX, SI, BP, ES;
    } expected[] = {{0, 0 + 3, 0, 0x1111, 0x0101}, {1, 0 + 8, 0, 0x2222, 0x0202}, {2, 8 + 8, 8, 0x3333, 0x0303}};
    for (int board = 0; board < 3; ++board) {
        const RegisterFrame& call = outcome.Calls[board + 1];
        SCOPED_TRACE(board);
        EXPECT_EQ(call.AX, 0x0602);
        EXPECT_EQ(call.BX, expected[board].BX);
        EXPECT_EQ(call.DX, expected[board].DX);
        EXPECT_EQ(call.SI, expected[board].SI);
        EXPECT_EQ(call.BP, expected[board].BP);
        EXPECT_EQ(call.ES, expected[board].ES);
    }
}

TEST_F(ReportTest, BoardLines) {
    struct Case {
        const char* Why;
        RegisterFrame Board;  // AL type, BX segment, CX channels, SI first channel
        const char* Line;
    } cases[] = {
        {"COM/i", Regs(0x0001, 0xD000, 8, 0, 0), "COM/8i at D000:0000, channels 0-7"},
        {"MC/i", Regs(0x0002, 0x0D00, 16, 0, 8), "MC/16i at 0D00:0000, channels 8-23"},
        {"PC/e", Regs(0x0003, 0x00A0, 4, 0, 20), "PC/4e at 00A0:0000, channels 20-23"},
        {"PC/i", Regs(0x0004, 0xE000, 2, 0, 1), "PC/2i at E000:0000, channels 1-2"},
        {"PC/m", Regs(0x0005, 0xFFFF, 1, 0, 65535), "PC/1m at FFFF:0000, channels 65535-65535"},
        {"code 7", Regs(0x0007, 0xD000, 4, 0, 0), "Unknown (7)/4 at D000:0000, channels 0-3"},
        {"code 0", Regs(0x0000, 0xD000, 4, 0, 0), "Unknown (0)/4 at D000:0000, channels 0-3"},
        {"code 6", Regs(0x0006, 0xD000, 4, 0, 0), "Unknown (6)/4 at D000:0000, channels 0-3"},
        {"AH is not the code", Regs(0x5A03, 0xD000, 8, 0, 0), "PC/8e at D000:0000, channels 0-7"},
        {"code FFh", Regs(0x00FF, 0x1234, 65535, 0, 2), "Unknown (255)/65535 at 1234:0000, channels 2-0"},
        {"no channels", Regs(0x0003, 0xD000, 0, 0, 0), "PC/0e at D000:0000, channels 0-65535"},
    };
    for (const Case& c : cases) {
        SetUp();
        ScriptedDriver driver{0, Regs(8, 0x0314, 1, 0), {c.Board}};
        Outcome outcome = Run({}, Scripted(driver));
        EXPECT_EQ(outcome.ExitCode, kReturned) << c.Why;
        EXPECT_EQ(outcome.Output, kBanner +
                                      "# channels  : 8\r\n"
                                      "1st Channel : 0\r\n"
                                      "Digi Ver    : 3.20\r\n"
                                      "Total Boards: 1\r\n"
                                      "Board type : " +
                                      c.Line + "\r\n")
            << c.Why;
    }
}

TEST_F(ReportTest, SummaryShowsTheProbeAnswer) {
    struct Case {
        RegisterFrame Answer;
        const char* Summary;
    } cases[] = {
        {Regs(0, 0x0000, 0, 0), "# channels  : 0\r\n1st Channel : 0\r\nDigi Ver    : 0.0\r\nTotal Boards: 0\r\n"},
        {Regs(24, 0xFF09, 0, 65535),
         "# channels  : 24\r\n1st Channel : 65535\r\nDigi Ver    : 255.9\r\nTotal Boards: 0\r\n"},
        {Regs(1, 0x0A00, 0, 7), "# channels  : 1\r\n1st Channel : 7\r\nDigi Ver    : 10.0\r\nTotal Boards: 0\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        Outcome outcome = Run({}, Scripted(ScriptedDriver{5, c.Answer, {}}));
        EXPECT_EQ(outcome.ExitCode, kReturned) << c.Summary;
        EXPECT_EQ(outcome.Output, kBanner + c.Summary);
        EXPECT_EQ(outcome.Calls.size(), 6u) << "no board query with a board count of 0";
    }
}

// Whatever the driver answers when the result is unexpected is shown as
// it came back from the last probe.
TEST_F(ReportTest, UnexpectedResultsEndWithExitCodeTwo) {
    struct Case {
        const char* Why;
        std::vector<std::string> Params;
        ScriptedDriver Driver;
        std::vector<uint16_t> Probed;
        const char* Registers;
    } cases[] = {
        {"no driver answers", {}, {99, {}, {}}, Range(0, 24), "0601 0000 0000 0018"},
        {"25 channels", {}, {2, Regs(25, 0x0314, 3, 0), {}}, Range(0, 2), "0019 0314 0003 0000"},
        {"far too many channels", {}, {0, Regs(0xFFFF, 0, 0, 0), {}}, Range(0, 0), "FFFF 0000 0000 0000"},
        {"an answer on channel 24", {}, {24, Regs(8, 0x0314, 1, 16), {}}, Range(0, 24), "0008 0314 0001 0010"},
        {"an answer when starting at 24", {"24"}, {24, Regs(8, 0x0314, 1, 16), {}}, Range(24, 24),
         "0008 0314 0001 0010"},
        {"nothing from 24 on", {"24"}, {99, {}, {}}, Range(24, 24), "0601 0000 0000 0018"},
    };
    for (const Case& c : cases) {
        SetUp();
        Outcome outcome = Run(c.Params, Scripted(c.Driver));
        EXPECT_EQ(outcome.ExitCode, 2) << c.Why;
        EXPECT_EQ(ProbedChannels(outcome), c.Probed) << c.Why;
        EXPECT_EQ(outcome.Output, kBanner + "\r\nUnexpected DigiBoard Result " + c.Registers +
                                      " - TAVRIX NOT INSTALLED.\r\n")
            << c.Why;
    }
}

// A first channel that no port has is refused before any probe, by the
// value taken from the parameter's low 16 bits.
TEST_F(ReportTest, AFirstChannelBeyondTwentyFourIsRefusedWithoutAProbe) {
    struct Case {
        const char* Param;
        const char* Shown;
    } cases[] = {{"25", "25"}, {"30", "30"}, {"$1F", "31"}, {"-1", "65535"}, {"65535", "65535"}};
    for (const Case& c : cases) {
        SetUp();
        Outcome outcome = Run({c.Param}, Scripted(ScriptedDriver{0, Regs(8, 0x0314, 1, 0), {}}));
        EXPECT_EQ(outcome.ExitCode, 2) << c.Param;
        EXPECT_TRUE(outcome.Calls.empty()) << c.Param;
        EXPECT_EQ(outcome.Output, kBanner + "The first channel must be 0 to 24, not " + c.Shown +
                                      " - TAVRIX NOT INSTALLED.\r\n")
            << c.Param;
    }
}

// The ports that have a channel, from the probe answer's first channel and
// channel count; channels beyond port 24 have no port.
TEST_F(ReportTest, TheChannelsFoundAreThePortsThatHaveAChannel) {
    struct Case {
        RegisterFrame Answer;
        uint8_t First;
        uint8_t Count;
    } cases[] = {
        {Regs(24, 0x0314, 0, 0), 0, 24},  {Regs(8, 0x0314, 0, 8), 8, 8},     {Regs(8, 0x0314, 0, 20), 20, 5},
        {Regs(1, 0x0314, 0, 24), 24, 1},  {Regs(8, 0x0314, 0, 25), 0, 0},    {Regs(8, 0x0314, 0, 65535), 0, 0},
        {Regs(0, 0x0314, 0, 3), 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SimSetInterruptHandler(0x14, Scripted(ScriptedDriver{0, c.Answer, {}}));
        TavrixState state{};
        EXPECT_TRUE(ReportDigiBoards(state));
        EXPECT_EQ(state.FirstChannel, c.First) << c.Answer.DX << " " << c.Answer.AX;
        EXPECT_EQ(state.ChannelCount, c.Count) << c.Answer.DX << " " << c.Answer.AX;
    }
}

TEST_F(ReportTest, TwentyFourChannelsBelowChannelTwentyFourAreAccepted) {
    Outcome outcome = Run({}, Scripted(ScriptedDriver{23, Regs(24, 0x0314, 0, 0), {}}));
    EXPECT_EQ(outcome.ExitCode, kReturned);
    EXPECT_EQ(ProbedChannels(outcome), Range(0, 23));
    EXPECT_EQ(outcome.Output,
              kBanner + "# channels  : 24\r\n1st Channel : 0\r\nDigi Ver    : 3.20\r\nTotal Boards: 0\r\n");
}

TEST_F(ReportTest, AFailedWriteEndsTheProgramBeforeAnyProbe) {
    SimRuntime().FailWrites = true;
    std::vector<RegisterFrame> calls;
    SimSetInterruptHandler(0x14, [&calls](RegisterFrame& regs) { calls.push_back(regs); });
    try {
        TavrixState state{};
        ReportDigiBoards(state);
        ADD_FAILURE() << "the report went on";
    } catch (const SimProgramEnd& end) {
        EXPECT_TRUE(end.RunTimeError);
        EXPECT_EQ(end.ExitCode, kWriteError);
    }
    EXPECT_TRUE(calls.empty());
}

}  // namespace
