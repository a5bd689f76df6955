#pragma once
#include <string>
#include <vector>

#include "tavrix/request_entry.h"
#include "tavrix/startup/tavrix_start.h"
#include "tavrix/tavrix_state.h"
#include "tests/doubles/sim_digiboard.h"
#include "tests/doubles/sim_digiboard_host.h"
#include "tests/host/driver_fixture.h"

using namespace tavrix;

// tavrix over the simulated DigiBoard driver.
struct TavrixDriver {
    using State = TavrixState;
    using Double = SimDigiBoard;
    static constexpr FarPtr kLowerEntry{0x0040, 0xC900};
    // Clear of the state and of the buffers the tests use (2000h to 5000h).
    static constexpr uint16_t kDoubleSegment = 0x6000;

    static RequestEnd Entry(Request& request, State& state) { return RequestEntry(request, state); }

    static void ResetDouble(Double& sim) {
        SimDigiBoardReset(sim);
        sim.ChannelCount = 25;  // a driver that serves every port tavrix knows
    }
    static void ServeDouble(Double& sim, RegisterFrame& frame) { SimDigiBoardServe(sim, frame); }
    static void ClearLog(Double& sim) { SimDigiBoardClearLog(sim); }
    static std::vector<SimLowerCall> Log(const Double& sim) { return SimDigiBoardCalls(sim); }

    static void SetUpState(State& state) { SetUpDriverState(state); }
    static void Install(State&) {}
};

// Every port in pass-through, every channel served.
class TavrixTest : public DriverTest<TavrixDriver> {
public:
    static constexpr FarPtr kDigiBoardEntry = kLowerEntry;

    // Into FOSSIL mode with a fresh record, and the log emptied.
    void SwitchToFossil(uint8_t port, bool locked = false) {
        Call(Frame(kControlCallAX, port, locked ? 0x0003 : 0x0001));
        ClearLowerLog();
    }

    bool FunctionRecorded(uint8_t port, uint8_t function) const {
        return state->PortTable[port].FunctionsUsed[function / 8] >> (function % 8) & 1;
    }

    // Characters handed to the sim directly, as if sent earlier.
    void QueueForSending(uint16_t channel, const std::string& text) {
        for (char c : text) {
            RegisterFrame send = Frame(static_cast<uint16_t>(0x0100 | static_cast<uint8_t>(c)), channel);
            SimDigiBoardServe(*sim, send);
        }
        ClearLowerLog();
    }
};
