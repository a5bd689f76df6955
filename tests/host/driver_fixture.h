#pragma once
#include <gtest/gtest.h>

#include <stdint.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "common/lower_driver.h"
#include "common/request.h"
#include "tests/doubles/lower_call_log.h"
#include "tests/host/request_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_ticks.h"

// A driver as installed over its simulated lower driver, the same way for
// both drivers: the state and the double in simulated memory, so that every
// far address either hands out can be followed; the state set up by the
// driver's own start-up code; callers whose carry and zero flags are set, so
// that an answer that must clear them has to; every lower call logged with
// its registers in and out; and a request that would never end stopped.
//
// Driver describes one driver:
//   State, Double                          the state and the simulated lower driver
//   kLowerEntry, kDoubleSegment            where the double is reached and placed
//   Entry(Request&, State&)                the request entry
//   ResetDouble, ServeDouble, ClearLog, Log(const Double&)
//   SetUpState(State&)                     the state as installation leaves it
//   Install(State&)                        what installation adds once the lower driver is known
template <class Driver>
class DriverTest : public ::testing::Test {
public:
    using State = typename Driver::State;
    using Double = typename Driver::Double;
    using Serving = std::function<void(RegisterFrame&)>;
    // Stands between the driver and the double: serve runs the double.
    using LowerWrap = std::function<void(RegisterFrame& frame, const Serving& serve)>;

    static constexpr uint16_t kDataSegment = 0x1000;
    static constexpr FarPtr kLowerEntry = Driver::kLowerEntry;
    static constexpr uint16_t kCallerFlags = kInterruptFlag | 0x0002 | kCarryFlag | kZeroFlag;
    // A lower driver that waits (a transmitter that never drains, a receive
    // with nothing coming) makes a driver loop on its calls; no request of
    // the tests needs anywhere near this many.
    static constexpr unsigned kMostLowerCallsInRequest = 100000;

    void SetUp() override {
        SimMemoryClear();
        SimClearLowerDrivers();
        SimSetTickCount(0x00010000);
        // The double first: placing the state makes its segment the data
        // segment, which the double's own far addresses must not depend on.
        sim = &SimPlaceData<Double>(Driver::kDoubleSegment);
        Driver::ResetDouble(*sim);
        state = &SimPlaceData<State>(kDataSegment);
        Driver::SetUpState(*state);
        state->LowerDriver = kLowerEntry;
        Driver::Install(*state);
        WrapLowerDriver(nullptr);
        requestsInside = 0;
        lowerCallsInRequest = 0;
    }

    // A request with recognisable values in every register that it does
    // not name; the caller's carry and zero flags set.
    static RegisterFrame Frame(uint16_t ax, uint16_t dx, uint16_t bx = 0xB1B1, uint16_t cx = 0xC1C1) {
        return RequestFrame(ax, dx, bx, cx, kCallerFlags);
    }

    // What the caller gets back: the frame as the request leaves it, or
    // the lower driver's answer after a pass-through.  A request made from
    // inside the lower driver counts its lower calls with the outer one.
    RegisterFrame Call(RegisterFrame frame) {
        if (requestsInside++ == 0) lowerCallsInRequest = 0;
        Serve(Driver::Entry, frame, *state, ended);
        if (ended == RequestEnd::PassThrough) SimPassThrough(frame, state->LowerDriver);
        --requestsInside;
        return frame;
    }
    RegisterFrame Call(uint16_t ax, uint16_t dx) { return Call(Frame(ax, dx)); }

    // The lower calls since the log was last cleared, oldest first.
    std::vector<SimLowerCall> LowerCalls() const { return Driver::Log(*sim); }
    std::vector<uint16_t> LowerAX() const {
        std::vector<uint16_t> ax;
        for (const SimLowerCall& call : LowerCalls()) ax.push_back(call.Before.AX);
        return ax;
    }
    void ClearLowerLog() { Driver::ClearLog(*sim); }

    std::vector<uint8_t> StateBytes() const {
        const uint8_t* first = reinterpret_cast<const uint8_t*>(state);
        return std::vector<uint8_t>(first, first + sizeof *state);
    }

    // The lower driver with wrap around the double, to watch calls or to
    // act inside one; nullptr for the double alone.  The guard against a
    // request that never ends stays outside it.
    void WrapLowerDriver(LowerWrap wrap) {
        Double* lower = sim;
        SimSetLowerDriver(kLowerEntry, [this, lower, wrap](RegisterFrame& frame) {
            if (++lowerCallsInRequest > kMostLowerCallsInRequest) {
                ADD_FAILURE() << "a request that never ends";
                std::abort();
            }
            Serving serve = [lower](RegisterFrame& f) { Driver::ServeDouble(*lower, f); };
            if (wrap) {
                wrap(frame, serve);
            } else {
                serve(frame);
            }
        });
    }

    // The double's answers, changed by edit after it has served the call:
    // for answers it would not give.
    void EditLowerAnswers(std::function<void(const RegisterFrame& request, RegisterFrame& answer)> edit) {
        WrapLowerDriver([edit](RegisterFrame& frame, const Serving& serve) {
            RegisterFrame request = frame;
            serve(frame);
            edit(request, frame);
        });
    }

    Double* sim = nullptr;
    State* state = nullptr;
    RequestEnd ended = RequestEnd::Reply;

private:
    unsigned requestsInside = 0;
    unsigned lowerCallsInRequest = 0;
};

// A lower call starts the lower driver with interrupts disabled, as INT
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
