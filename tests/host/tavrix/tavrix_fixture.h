#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/lower_driver.h"
#include "tavrix/request_entry.h"
#include "tavrix/tavrix_state.h"
#include "tests/doubles/sim_digiboard.h"
#include "tests/doubles/sim_digiboard_host.h"
#include "tests/host/request_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

using namespace tavrix;

// tavrix as installed over the simulated DigiBoard driver: every port in
// pass-through, the state in simulated memory so that the addresses it
// hands out can be followed.
class TavrixTest : public ::testing::Test {
public:
    static constexpr uint16_t kDataSegment = 0x1000;
    static constexpr FarPtr kDigiBoardEntry{0x0040, 0xC900};
    static constexpr uint16_t kCallerFlags = kInterruptFlag | 0x0002 | kCarryFlag | kZeroFlag;

    void SetUp() override {
        SimMemoryClear();
        SimClearLowerDrivers();
        sim = std::make_unique<SimDigiBoard>();
        SimDigiBoardReset(*sim);
        sim->ChannelCount = 25;  // a driver that serves every port tavrix knows
        state = &SimPlaceData<TavrixState>(kDataSegment);
        state->LowerDriver = kDigiBoardEntry;
        EditLowerAnswers([](const RegisterFrame&, RegisterFrame&) {});
    }

    // A request with recognisable values in every register that it does
    // not name; the caller's carry and zero flags set, for answers that
    // must clear them.
    static RegisterFrame Frame(uint16_t ax, uint16_t dx, uint16_t bx = 0xB1B1, uint16_t cx = 0xC1C1) {
        return RequestFrame(ax, dx, bx, cx, kCallerFlags);
    }

    // What the caller gets back: the frame as the request leaves it, or
    // the DigiBoard driver's answer after a pass-through.
    RegisterFrame Call(RegisterFrame frame) {
        lowerCallsInRequest = 0;
        Serve(RequestEntry, frame, *state, ended);
        if (ended == RequestEnd::PassThrough) SimPassThrough(frame, state->LowerDriver);
        return frame;
    }

    // Into FOSSIL mode with a fresh record, and the log emptied.
    void SwitchToFossil(uint8_t port, bool locked = false) {
        Call(Frame(kControlCallAX, port, locked ? 0x0003 : 0x0001));
        SimDigiBoardClearLog(*sim);
    }

    std::vector<SimDigiCall> LowerCalls() const { return SimDigiBoardCalls(*sim); }
    std::vector<uint16_t> LowerAX() const { return SimDigiBoardCalledAX(*sim); }

    bool FunctionRecorded(uint8_t port, uint8_t function) const {
        return state->PortTable[port].FunctionsUsed[function / 8] >> (function % 8) & 1;
    }

    std::vector<uint8_t> StateBytes() const {
        const uint8_t* first = reinterpret_cast<const uint8_t*>(state);
        return std::vector<uint8_t>(first, first + sizeof *state);
    }

    // The DigiBoard driver's answers, changed by edit after the sim has
    // served the call: for answers the sim would not give.
    void EditLowerAnswers(std::function<void(const RegisterFrame& request, RegisterFrame& answer)> edit) {
        SimDigiBoard* digi = sim.get();
        SimSetLowerDriver(kDigiBoardEntry, [this, digi, edit](RegisterFrame& frame) {
            // Function 08h waits for as long as the transmitter is busy: a
            // test that forgets to let it drain ends here instead of hanging.
            if (++lowerCallsInRequest > kMostLowerCallsInRequest) {
                ADD_FAILURE() << "a request that never ends";
                std::abort();
            }
            RegisterFrame request = frame;
            SimDigiBoardServe(*digi, frame);
            edit(request, frame);
        });
    }

    // Characters handed to the sim directly, as if sent earlier.
    void QueueForSending(uint16_t channel, const std::string& text) {
        for (char c : text) {
            RegisterFrame send = Frame(static_cast<uint16_t>(0x0100 | static_cast<uint8_t>(c)), channel);
            SimDigiBoardServe(*sim, send);
        }
        SimDigiBoardClearLog(*sim);
    }

    std::unique_ptr<SimDigiBoard> sim;
    TavrixState* state = nullptr;
    RequestEnd ended = RequestEnd::Reply;
    static constexpr unsigned kMostLowerCallsInRequest = 100000;
    unsigned lowerCallsInRequest = 0;
};

// A lower call starts the DigiBoard driver with interrupts disabled, as INT
// does; a pass-through hands it the caller's flags.
inline RegisterFrame AsLowerCallSees(RegisterFrame frame) {
    frame.Flags = static_cast<uint16_t>(frame.Flags & ~kInterruptFlag);
    return frame;
}

// What the frame holds after a lower call that left answer: the caller's
// flags stay.
inline RegisterFrame AfterLowerCall(RegisterFrame answer, const RegisterFrame& request) {
    answer.Flags = request.Flags;
    return answer;
}
