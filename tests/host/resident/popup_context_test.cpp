// The full switch of the DOS context around a kind-1 pop-up, the
// critical-error status, a pop-up that ends the program, and the
// presence node.
#include <gtest/gtest.h>

#include <cstdio>

#include "dos/runtime.h"
#include "resident/interrupt_slots.h"
#include "resident/manager_cells.h"
#include "resident/popup.h"
#include "tests/doubles/popup_host.h"
#include "tests/host/resident/popup_machine.h"
#include "tests/platform/sim_dos.h"

namespace {

using Strings = std::vector<std::string>;

const uint8_t kSwitched[] = {0x02, 0x1B, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37, 0x38,
                             0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr uint16_t kForegroundPsp = 0x1234;
constexpr FarPtr kForegroundDta{0x0080, kForegroundPsp};

// The DOS context as DOS would report it.
struct Context {
    uint16_t Psp;
    FarPtr Dta;
    uint8_t BreakCheck;
    FarPtr Vectors[17];
};
bool operator==(const Context& a, const Context& b) {
    if (a.Psp != b.Psp || a.Dta != b.Dta || a.BreakCheck != b.BreakCheck) return false;
    for (int i = 0; i < 17; ++i) {
        if (a.Vectors[i] != b.Vectors[i]) return false;
    }
    return true;
}
void PrintTo(const Context& c, std::ostream* os) {
    *os << "PSP " << FarText(FarPtr{0, c.Psp}) << " DTA " << FarText(c.Dta) << " break " << int(c.BreakCheck);
    for (int i = 0; i < 17; ++i) *os << " " << FarText(c.Vectors[i]);
}

std::string Hex2(uint8_t v) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", v);
    return text;
}

class PopupContextTest : public PopupTest {
protected:
    // A foreground program with a context of its own: another PSP and DTA,
    // break checking on, and its own handlers in every switched vector.
    void SetUp() override {
        PopupTest::SetUp();
        EnterForeground();
    }
    void EnterForeground() {
        SimDos().Psp = kForegroundPsp;
        SimDos().Dta = kForegroundDta;
        SimDos().BreakCheck = 1;
        for (uint8_t v : kSwitched) SetVector(v, Foreground(v));
    }
    static FarPtr Foreground(uint8_t v) { return FarPtr{static_cast<uint16_t>(0x0100 + v), kForegroundPsp}; }
    static Context Now() {
        Context c{SimDos().Psp, SimDos().Dta, SimDos().BreakCheck, {}};
        for (int i = 0; i < 17; ++i) c.Vectors[i] = Vector(kSwitched[i]);
        return c;
    }
    static Context ForegroundContext() {
        Context c{kForegroundPsp, kForegroundDta, 1, {}};
        for (int i = 0; i < 17; ++i) c.Vectors[i] = Foreground(kSwitched[i]);
        return c;
    }
    // The resident program's: its own PSP and DTA, no break checking,
    // Ctrl-Break and Ctrl-C ignored, its critical-error handler, and the
    // rest as they were when the manager started.
    static Context ResidentContext() {
        Context c{kPsp, FarPtr{0x0080, kPsp}, 0, {}};
        for (int i = 0; i < 17; ++i) {
            uint8_t v = kSwitched[i];
            c.Vectors[i] = v == 0x1B || v == 0x23 ? PopupBreakHandler()
                           : v == 0x24           ? PopupCriticalErrorHandler()
                                                 : Original(v);
        }
        return c;
    }
    void Request(uint8_t scan = kF1) {
        ASSERT_FALSE(Key(scan, scan == kF1 ? kAlt : 0));
        Tick();
    }
};

TEST_F(PopupContextTest, AKindOnePopupRunsInTheResidentContextAndEverythingComesBack) {
    Context inside{};
    uint8_t switched = 0xFF, armed = 0xFF;
    uint16_t busy = 0xFFFF;
    ASSERT_TRUE(Register(1, 1, kF1, kAlt, [&](RegisterFrame& regs) {
        inside = Now();
        switched = PopupContextSwitched;
        armed = PopupArmed;
        busy = BusyWord;
        CriticalErrorSeen = 1;  // as the critical-error handler would
        regs.AX = 0x4141;
    }));
    Request();
    EXPECT_EQ(inside, ResidentContext());
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(busy, 0);  // bit 11 only while switching
    EXPECT_EQ(Now(), ForegroundContext());
    EXPECT_EQ(PopupContextSwitched, 0);
    EXPECT_EQ(CriticalErrorSeen, 0);
    EXPECT_EQ(BusyWord, 0);
    EXPECT_EQ(Interrupted.AX, 0x4141);

    // Break checking off first; all vectors saved before any is set; the
    // PSP last, and back first.
    Strings expected = {"SetBreak 00"};
    for (uint8_t v : kSwitched) expected.push_back("GetVector " + Hex2(v));
    Context resident = ResidentContext();
    for (int i = 0; i < 17; ++i) expected.push_back("SetVector " + Hex2(kSwitched[i]) + " " + FarText(resident.Vectors[i]));
    expected.push_back("SetDta");
    expected.push_back("SetPsp 0800");
    expected.push_back("SetPsp 1234");
    expected.push_back("SetDta");
    for (uint8_t v : kSwitched) expected.push_back("SetVector " + Hex2(v) + " " + FarText(Foreground(v)));
    expected.push_back("SetBreak 01");
    EXPECT_EQ(DosLog(), expected);
    EXPECT_EQ(HostCriticalByteAtPspCalls, (std::vector<uint8_t>{0, 0, 0}));
}

// DOS 2 makes the PSP calls safely inside an interrupt only with its
// critical-error byte (after InDOS there) set; an ignored critical error
// is all DOS 2 allows, which resident/popup_points.S answers.
TEST_F(PopupContextTest, OnDos2ThePspCallsRunWithTheCriticalErrorByteSet) {
    StartOnDos(2, 11);
    EnterForeground();
    ASSERT_EQ(Dos3Mode, 0);
    ASSERT_TRUE(Register(1, 1, kF1, kAlt, [](RegisterFrame&) {}));
    Request();
    EXPECT_EQ(HostCriticalByteAtPspCalls, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(FarReadByte(CriticalErrorFlagAddress), 0);
    EXPECT_EQ(Now(), ForegroundContext());
}

// Inside a full switch a kind-1 pop-up needs none of its own, and a kind-0
// one runs as it is; a kind-2 pop-up (needs DOS idle) switches again, which
// puts back what it found, and the outer switch still ends in the
// foreground.
TEST_F(PopupContextTest, PopupsInsideAFullSwitch) {
    for (uint8_t kind : {1, 0, 2}) {
        SetUp();
        Context innerSeen{}, outerAfterInner{};
        uint8_t switchedAfterInner = 0;
        size_t innerCalls = 0;
        ASSERT_TRUE(Register(1, 1, kF1, kAlt, [&](RegisterFrame&) {
            size_t before = DosLog().size();
            Request(0x3C);
            innerCalls = DosLog().size() - before;
            outerAfterInner = Now();
            switchedAfterInner = PopupContextSwitched;
        }));
        ASSERT_TRUE(Register(2, kind, 0x3C, 0x00, [&](RegisterFrame&) { innerSeen = Now(); }));
        Request();
        EXPECT_EQ(innerCalls, kind == 2 ? 3 * 17 + 6u : 0u) << int(kind);
        EXPECT_EQ(innerSeen, ResidentContext()) << int(kind);
        EXPECT_EQ(outerAfterInner, ResidentContext()) << int(kind);
        EXPECT_EQ(switchedAfterInner, 1) << int(kind);
        EXPECT_EQ(Now(), ForegroundContext()) << int(kind);
        EXPECT_EQ(PopupContextSwitched, 0) << int(kind);
        EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1", "timer 0002", "popup 2"})) << int(kind);
    }
}

TEST_F(PopupContextTest, ErrorStatusReportsTheCriticalErrorOnceThenNothing) {
    EXPECT_EQ(PopupErrorStatus(), 0x0000);
    CriticalErrorSeen = 1;
    CriticalErrorCode = 0x15;
    EXPECT_EQ(PopupErrorStatus(), 0x1500);
    EXPECT_EQ(PopupErrorStatus(), 0x0000);
    CriticalErrorSeen = 1;
    CriticalErrorCode = 0x00;  // a code DOS does not give: "unknown"
    EXPECT_EQ(PopupErrorStatus(), 0x0D00);
    EXPECT_EQ(CriticalErrorSeen, 0);
    CriticalErrorCode = 0x02;  // a code without the handler having run
    EXPECT_EQ(PopupErrorStatus(), 0x0000);
}

// A kind-1 pop-up ends the resident program: the manager's exit action
// unloads it and goes back to the dispatcher, which puts the foreground
// context back and returns to the interrupted code with the registers the
// pop-up left.
TEST_F(PopupContextTest, APopupThatEndsTheProgramUnloadsIt) {
    ResidentFlag = 1;
    ASSERT_TRUE(Register(1, 1, kF1, kAlt, [](RegisterFrame& regs) {
        regs.AX = 0x4C00;
        Halt(0);
    }));
    Request();
    EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1", "resumed"}));
    EXPECT_EQ(HostResumeRequests, 1);
    for (uint8_t v : {0x05, 0x08, 0x09, 0x13, 0x16, 0x25, 0x26, 0x28}) EXPECT_EQ(Vector(v), Original(v)) << int(v);
    for (const InterruptSlot& s : InterruptSlotTable) EXPECT_EQ(s.InUse, 0);
    // Handles, environment and memory go while the resident PSP is current.
    std::vector<std::string>& log = DosLog();
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("SetPsp 0800"), at("Close 0000"));
    EXPECT_LT(at("Close 0013"), at("Free 0700"));
    EXPECT_LT(at("Free 0700"), at("Free 0800"));
    EXPECT_LT(at("Free 0800"), at("SetPsp 1234"));
    EXPECT_EQ(Now(), ForegroundContext());
    EXPECT_EQ(Interrupted.AX, 0x4C00);
    EXPECT_EQ(PopupArmed, 0);
    EXPECT_EQ(PopupRequested[0], 0);
}

TEST_F(PopupContextTest, APopupThatEndsTheProgramStaysWhenHookedOver) {
    ResidentFlag = 1;
    ASSERT_TRUE(Register(1, 1, kF1, kAlt, [](RegisterFrame&) { Halt(0); }));
    FarPtr manager09 = Vector(0x09);
    SetVector(0x09, FarPtr{0x0100, 0x5000});  // another program's keyboard handler
    Request();
    EXPECT_EQ(Events, (Strings{"timer 0002", "popup 1", "resumed"}));
    EXPECT_EQ(InterruptSlotTable[2].Handler, manager09);
    EXPECT_EQ(InterruptSlotTable[2].InUse, 1);
    for (const std::string& line : DosLog()) EXPECT_TRUE(line.rfind("Close", 0) && line.rfind("Free", 0)) << line;
    EXPECT_EQ(Now(), ForegroundContext());
    // Disarmed for good: the hot key is still swallowed, but requests nothing.
    EXPECT_FALSE(Key(kF1, kAlt));
    EXPECT_EQ(PopupCountdown, 0);
}

// Taking the node out of a list joins its neighbours.
TEST_F(PopupContextTest, UnlinkingTheNodeJoinsItsNeighbours) {
    constexpr FarPtr kPrevious{0x0100, 0x5000}, kNext{0x0200, 0x6000};
    struct Case {
        FarPtr previous, next;
    } cases[] = {{kPrevious, kNext}, {FarPtr{0, 0}, kNext}, {kPrevious, FarPtr{0, 0}}};
    for (const Case& c : cases) {
        SetUp();
        FarWritePointer(FarAdvance(kPrevious, 14), FarPtr{0x1111, 0x1111});
        FarWritePointer(FarAdvance(kNext, 10), FarPtr{0x2222, 0x2222});
        ResidentNode.Previous = c.previous;
        ResidentNode.Next = c.next;
        ResidentNodeLinked = 1;
        UnlinkResidentNode();
        EXPECT_EQ(ResidentNodeLinked, 0);
        EXPECT_EQ(FarReadPointer(FarAdvance(kPrevious, 14)), (IsNull(c.previous) ? FarPtr{0x1111, 0x1111} : c.next));
        EXPECT_EQ(FarReadPointer(FarAdvance(kNext, 10)), (IsNull(c.next) ? FarPtr{0x2222, 0x2222} : c.previous));
    }
    // Not linked: nothing to do.
    SetUp();
    FarWritePointer(FarAdvance(kPrevious, 14), FarPtr{0x1111, 0x1111});
    ResidentNode.Previous = kPrevious;
    ResidentNode.Next = kNext;
    UnlinkResidentNode();
    EXPECT_EQ(FarReadPointer(FarAdvance(kPrevious, 14)), (FarPtr{0x1111, 0x1111}));
}

}  // namespace
