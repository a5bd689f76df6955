#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "common/lower_driver.h"
#include "tests/doubles/sim_fossil.h"
#include "tests/doubles/sim_fossil_host.h"
#include "tests/host/request_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_ticks.h"
#include "xirvat/request_entry.h"
#include "xirvat/xirvat_state.h"

using namespace xirvat;

// xirvat as installed, over the simulated FOSSIL driver: every port in
// FOSSIL mode, the info buffer in its own block of memory.
class XirvatTest : public ::testing::Test {
public:
    static constexpr uint16_t kDataSegment = 0x1000;
    static constexpr FarPtr kFossilEntry{0x0120, 0xC800};
    static constexpr FarPtr kInfoBuffer{0x0004, 0x3000};

    void SetUp() override {
        SimMemoryClear();
        SimClearLowerDrivers();
        SimSetTickCount(0x00010000);
        accepted.clear();
        sim = &SimPlaceData<SimFossil>(0x2000);
        SimFossilReset(*sim);
        SimFossilRecordAccepted(*sim, accepted);
        state = &SimPlaceData<XirvatState>(kDataSegment);
        for (PortControlRecord& record : state->PortTable) record.FossilMode = 0x01;
        state->LowerDriver = kFossilEntry;
        state->OutputAreasAddress = FarAddressOf(state->OutputAreas);
        state->FossilInfoBuffer = kInfoBuffer;
        SimFossilAttach(*sim, kFossilEntry);
    }

    // A request with recognisable values in every register that it does
    // not name.
    static RegisterFrame Frame(uint16_t ax, uint16_t dx, uint16_t bx = 0xB1B1, uint16_t cx = 0xC1C1) {
        return RequestFrame(ax, dx, bx, cx, kInterruptFlag | 0x0002);
    }

    // What the caller gets back: the frame as the request leaves it, or
    // the lower driver's answer after a pass-through.
    RegisterFrame Call(RegisterFrame frame) {
        RequestEnd end;
        Serve(RequestEntry, frame, *state, end);
        if (end == RequestEnd::PassThrough) SimPassThrough(frame, state->LowerDriver);
        return frame;
    }
    RegisterFrame Call(uint16_t ax, uint16_t dx) { return Call(Frame(ax, dx)); }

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

    std::vector<uint16_t> FossilCalls() const { return SimFossilCalledAX(*sim); }

    SimFossil* sim = nullptr;
    XirvatState* state = nullptr;
    std::vector<SimFossilAcceptedCharacter> accepted;
};
