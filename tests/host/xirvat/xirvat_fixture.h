#pragma once
#include <vector>

#include "tests/doubles/sim_fossil.h"
#include "tests/doubles/sim_fossil_host.h"
#include "tests/host/driver_fixture.h"
#include "xirvat/request_entry.h"
#include "xirvat/startup/xirvat_start.h"
#include "xirvat/xirvat_state.h"

using namespace xirvat;

// xirvat over the simulated FOSSIL driver, the info buffer in its own
// block of memory.
struct XirvatDriver {
    using State = XirvatState;
    using Double = SimFossil;
    static constexpr FarPtr kLowerEntry{0x0120, 0xC800};
    static constexpr uint16_t kDoubleSegment = 0x2000;
    static constexpr FarPtr kInfoBuffer{0x0004, 0x3000};

    static RequestEnd Entry(Request& request, State& state) { return RequestEntry(request, state); }

    static void ResetDouble(Double& sim) { SimFossilReset(sim); }
    static void ServeDouble(Double& sim, RegisterFrame& frame) { SimFossilServe(sim, frame); }
    static void ClearLog(Double& sim) { SimFossilClearLog(sim); }
    static std::vector<SimLowerCall> Log(const Double& sim) { return SimFossilCalls(sim); }

    static void SetUpState(State& state) { SetUpDriverState(state); }
    // The info buffer start-up takes from the heap, and pass-throughs
    // straight to the FOSSIL driver until the first control call.
    static void Install(State& state) {
        state.FossilInfoBuffer = kInfoBuffer;
        state.PassThroughTarget = state.LowerDriver;
    }
};

// Every port in FOSSIL mode, that is passed through.
class XirvatTest : public DriverTest<XirvatDriver> {
public:
    static constexpr FarPtr kFossilEntry = kLowerEntry;
    static constexpr FarPtr kInfoBuffer = XirvatDriver::kInfoBuffer;

    void SetUp() override {
        DriverTest::SetUp();
        accepted.clear();
        SimFossilRecordAccepted(*sim, accepted);
    }

    void SwitchToDigiBoard(uint16_t port) { Call(Frame(kControlCallAX, port, 0x0000)); }

    // Characters held for the port, oldest first.
    std::vector<uint8_t> Held(unsigned port) const {
        const PortOutputArea& area = state->OutputAreas[port];
        return std::vector<uint8_t>(area.OutBuffer, area.OutBuffer + area.PendingCount);
    }

    // Characters the FOSSIL driver took for sending on the port, in order.
    std::vector<uint8_t> Sent(uint16_t port) const {
        std::vector<uint8_t> bytes;
        for (const SimFossilAcceptedCharacter& c : accepted) {
            if (c.Port == port) bytes.push_back(c.Character);
        }
        return bytes;
    }

    std::vector<uint16_t> FossilCalls() const { return LowerAX(); }

    std::vector<SimFossilAcceptedCharacter> accepted;
};
