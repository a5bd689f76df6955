#include "chirrup/port_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_runtime.h"

namespace {

const char kCommandLineFailure[] = "HALTED! - Invalid port number specified on command line\r\n";
const char kEnvironmentFailure[] = "HALTED! - Invalid port number from WCPORTID\r\n";

struct Start {
    std::optional<uint16_t> FossilPort;  // empty: the program ended
    uint8_t ExitCode = 0xFF;
};

class PortSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimMemoryClear();
        SimRuntimeReset();
        SimClearInterruptHandlers();
        SimSetInterruptHandler(0x14, [this](RegisterFrame&) { ++fossilCalls; });
    }

    Start Run(const std::vector<std::string>& params, const std::string& environment) {
        SimRuntime().Params = params;
        SimRuntime().Environment = environment;
        SimRuntimeLayEnvironment();
        Start start;
        try {
            uint16_t port = SelectFossilPort();
            AnnounceFossilPort(port);
            start.FossilPort = port;
        } catch (const SimProgramEnd& end) {
            EXPECT_FALSE(end.RunTimeError);
            start.ExitCode = end.ExitCode;
        }
        return start;
    }

    int fossilCalls = 0;
};

TEST_F(PortSelectionTest, PortFromParameterOrEnvironment) {
    struct Case {
        std::vector<std::string> params;
        std::string environment;
        uint16_t fossilPort;
        const char* announcement;
    } cases[] = {
        {{}, "WCPORTID=1", 0, "Using Fossil Port# 0  (Wildcat port #1)\r\n"},
        {{"3"}, "WCPORTID=1", 2, "Using Fossil Port# 2  (Wildcat port #3)\r\n"},
        {{}, "WCPORTID= 2 ", 1, "Using Fossil Port# 1  (Wildcat port #2)\r\n"},
        {{}, std::string("WCPORTIDS=7\0WCPORTID=$10", 24), 15, "Using Fossil Port# 15  (Wildcat port #16)\r\n"},
        {{"$A"}, "", 9, "Using Fossil Port# 9  (Wildcat port #10)\r\n"},
        {{"0"}, "", 0xFFFF, "Using Fossil Port# 65535  (Wildcat port #0)\r\n"},
        {{"-1"}, "", 0xFFFE, "Using Fossil Port# 65534  (Wildcat port #65535)\r\n"},
        {{"65538"}, "", 1, "Using Fossil Port# 1  (Wildcat port #2)\r\n"},
        {{"4", "junk"}, "", 3, "Using Fossil Port# 3  (Wildcat port #4)\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        Start start = Run(c.params, c.environment);
        ASSERT_TRUE(start.FossilPort.has_value()) << SimRuntime().Console;
        EXPECT_EQ(*start.FossilPort, c.fossilPort);
        EXPECT_EQ(SimRuntime().Console, c.announcement);
        EXPECT_EQ(SimRuntime().StandardOutput, "");  // the local console only
        EXPECT_TRUE(SimRuntime().Waits.empty());
    }
}

TEST_F(PortSelectionTest, UnreadablePortHaltsAfterFiveSeconds) {
    struct Case {
        std::vector<std::string> params;
        std::string environment;
        const char* console;
    } cases[] = {
        {{"A"}, "WCPORTID=1", kCommandLineFailure},
        {{"1A"}, "", kCommandLineFailure},
        {{""}, "WCPORTID=1", kCommandLineFailure},
        {{" "}, "", kCommandLineFailure},
        {{}, "", kEnvironmentFailure},
        {{}, "WCPORTID=", kEnvironmentFailure},
        {{}, "WCPORTID=x", kEnvironmentFailure},
        {{}, "WCPORTIDX=2", kEnvironmentFailure},
        {{}, "wcportid=2", kEnvironmentFailure},
    };
    for (const Case& c : cases) {
        SetUp();
        Start start = Run(c.params, c.environment);
        EXPECT_FALSE(start.FossilPort.has_value());
        EXPECT_EQ(start.ExitCode, 1);
        EXPECT_EQ(SimRuntime().Console, c.console);
        EXPECT_EQ(SimRuntime().StandardOutput, "");
        EXPECT_EQ(SimRuntime().Waits, std::vector<uint16_t>{5000});
        EXPECT_EQ(fossilCalls, 0);
    }
}

// The signature is read through the vector at 0000:0050, wherever the
// handler lies; nothing calls INT 14h to find it.
TEST_F(PortSelectionTest, HaltsUnlessTheInt14HandlerCarriesTheFossilSignature) {
    struct Case {
        uint16_t entryOffset;
        uint16_t wordAtSix;
        bool present;
    } cases[] = {
        {0x0100, 0x1954, true},
        {0xFFF0, 0x1954, true},  // the signature at FFF6h, in the handler's segment
        {0x0100, 0x5419, false},
        {0x0100, 0x0000, false},
    };
    for (const Case& c : cases) {
        SetUp();
        constexpr uint16_t kHandlerSegment = 0x2000;
        FarWriteWord(FarPtr{0x50, 0}, c.entryOffset);
        FarWriteWord(FarPtr{0x52, 0}, kHandlerSegment);
        FarWriteWord(FarPtr{static_cast<uint16_t>(c.entryOffset + 6), kHandlerSegment}, c.wordAtSix);
        Start start;
        try {
            RequireFossilDriver();
            start.FossilPort = 0;
        } catch (const SimProgramEnd& end) {
            EXPECT_FALSE(end.RunTimeError);
            start.ExitCode = end.ExitCode;
        }
        EXPECT_EQ(start.FossilPort.has_value(), c.present) << std::hex << c.wordAtSix;
        EXPECT_EQ(SimRuntime().Console, c.present ? "" : "HALTED! - No FOSSIL driver found on INT 14h\r\n");
        EXPECT_EQ(SimRuntime().Waits, c.present ? std::vector<uint16_t>{} : std::vector<uint16_t>{5000});
        if (!c.present) {
            EXPECT_EQ(start.ExitCode, 1);
        }
        EXPECT_EQ(fossilCalls, 0);
    }
}

// The driver's answer to the activation decides, whatever the number: a
// port it serves answers 1954h; anything else halts, naming the Wildcat
// number, after the one call.
TEST_F(PortSelectionTest, PortThatTheDriverDoesNotActivateHalts) {
    struct Case {
        uint16_t fossilPort;
        uint16_t answer;  // AX after the call; 0400h: the registers untouched
        const char* console;
    } cases[] = {
        {0, 0x1954, ""},
        {0xFFFF, 0x1954, ""},
        {0xFFFF, 0x0400, "HALTED! - Port 0 is not served by a FOSSIL driver\r\n"},
        {24, 0x0400, "HALTED! - Port 25 is not served by a FOSSIL driver\r\n"},
        {5, 0x60B0, "HALTED! - Port 6 is not served by a FOSSIL driver\r\n"},  // a DigiBoard line status
        {0, 0x1955, "HALTED! - Port 1 is not served by a FOSSIL driver\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<RegisterFrame> calls;
        SimSetInterruptHandler(0x14, [&](RegisterFrame& r) {
            calls.push_back(r);
            r.AX = c.answer;
        });
        int exitCode = -1;
        try {
            RequirePortServed(c.fossilPort);
        } catch (const SimProgramEnd& end) {
            EXPECT_FALSE(end.RunTimeError);
            exitCode = end.ExitCode;
        }
        bool served = c.console[0] == 0;
        EXPECT_EQ(exitCode, served ? -1 : 1) << c.fossilPort;
        EXPECT_EQ(SimRuntime().Console, c.console);
        EXPECT_EQ(SimRuntime().Waits, served ? std::vector<uint16_t>{} : std::vector<uint16_t>{5000});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].AX, 0x0400);
        EXPECT_EQ(calls[0].DX, c.fossilPort);
        EXPECT_NE(calls[0].BX, 0x4F50) << "no request for the ^C flag address";
    }
}

}  // namespace
