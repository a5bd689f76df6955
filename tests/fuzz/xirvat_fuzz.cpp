// Random requests, port records and driver behaviour against xirvat over
// the simulated FOSSIL driver.  Besides memory faults (ASan, UBSan) it
// checks that a request handed on untouched leaves every register and the
// adapter's state as they were, that nothing is written outside the
// adapter's own data, the driver's and the caller's buffer, and that every
// character accepted by function 01h reaches the driver exactly once, in
// order, with no more than 241 held at a time.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "common/lower_driver.h"
#include "tests/doubles/sim_fossil.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/host/request_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"
#include "tests/platform/sim_ticks.h"
#include "xirvat/request_entry.h"
#include "xirvat/xirvat_state.h"

using namespace xirvat;

namespace {

constexpr uint16_t kStateSegment = 0x1000;
constexpr uint16_t kSimSegment = 0x2000;
constexpr FarPtr kInfoBuffer{0x0004, 0x3000};
constexpr FarPtr kFossilEntry{0x0120, 0xC800};
constexpr uint16_t kCallerSegment = 0x6000;  // the callers' buffers
constexpr uint32_t kCallerArea = 0x200;      // ES:DI below 100h, up to 256 bytes on
constexpr unsigned kMostNesting = 2;

struct Run {
    SimFossil* Sim;
    XirvatState* State;
    FuzzInput* In;
    unsigned Depth = 0;         // requests inside the harness right now
    unsigned CallerDirect = 0;  // inside a pass-through: characters are the caller's own
    unsigned Requests = 0;      // made so far, nested ones included
    std::vector<uint8_t> Accepted[kPortCount];  // by function 01h, per port
    std::vector<uint8_t> Flushed[kPortCount];   // what the driver took from the adapter
};
Run* gRun = nullptr;

void OnAccepted(void*, uint16_t port, uint8_t character) {
    if (gRun->CallerDirect == 0) {
        CHECK(port < kPortCount);
        gRun->Flushed[port].push_back(character);
    }
}

// Mostly ports 0 to 3, so that requests meet each other's held characters.
uint16_t RandomPort(FuzzInput& in) {
    uint8_t pick = in.Byte();
    return pick < 160 ? pick % 4 : pick < 200 ? pick % kPortCount : pick < 230 ? 24 + pick % 3 : in.Word();
}

RegisterFrame RandomFrame(FuzzInput& in) {
    RegisterFrame frame{};
    static const uint8_t kFunctions[] = {0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x03, 0x03, 0x04, 0x05, 0x06,
                                         0x07, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x1E, 0x18,
                                         0x19, 0x1B, 0x0E, 0x55};
    uint8_t pick = in.Byte();
    frame.AH = pick < 200 ? kFunctions[pick % sizeof kFunctions] : in.Byte();
    frame.AL = in.Byte();
    frame.DX = RandomPort(in);
    frame.BX = in.Word();
    frame.CX = in.Byte();
    frame.SI = in.Word();
    frame.BP = in.Word();
    frame.DS = in.Word();
    frame.ES = kCallerSegment;
    frame.DI = in.Byte();
    frame.Flags = static_cast<uint16_t>(in.Word() & 0x0FD5) | 0x0002;
    if (pick % 17 == 0) {
        frame.AX = kControlCallAX;
        frame.BL = frame.BL % 6;
    }
    return frame;
}

bool DigiBoardRequest(const XirvatState& state, const RegisterFrame& frame) {
    return frame.AX != kControlCallAX && frame.DX < kPortCount && state.PortTable[frame.DX].FossilMode == 0;
}

void CheckHeldOutput(const XirvatState& state) {
    for (unsigned port = 0; port < kPortCount; ++port) {
        const PortOutputArea& area = state.OutputAreas[port];
        CHECK(area.PendingCount <= kFlushThreshold + 1);
        std::vector<uint8_t> everything = gRun->Flushed[port];
        everything.insert(everything.end(), area.OutBuffer, area.OutBuffer + area.PendingCount);
        CHECK(everything == gRun->Accepted[port]);
    }
}

void MakeRequest(const RegisterFrame& request) {
    Run& run = *gRun;
    XirvatState& state = *run.State;
    bool digiBoard = DigiBoardRequest(state, request);
    uint8_t caller[kCallerArea];
    memcpy(caller, SimAt(FarPtr{0, kCallerSegment}), kCallerArea);
    std::vector<uint8_t> stateBefore(reinterpret_cast<uint8_t*>(&state), reinterpret_cast<uint8_t*>(&state) + sizeof state);
    uint16_t callsBefore = run.Sim->LogCount + run.Sim->CallsNotLogged;
    unsigned requestsBefore = ++run.Requests;

    ++run.Depth;
    RegisterFrame frame = request;
    RequestEnd end;
    Serve(RequestEntry, frame, state, end);
    if (end == RequestEnd::PassThrough) {
        CHECK(!digiBoard);
        CHECK(memcmp(&frame, &request, sizeof frame) == 0);
        CHECK(memcmp(stateBefore.data(), &state, sizeof state) == 0);
        CHECK(run.Sim->LogCount + run.Sim->CallsNotLogged == callsBefore);
        ++run.CallerDirect;
        SimPassThrough(frame, state.LowerDriver);
        --run.CallerDirect;
    } else if (digiBoard) {
        CHECK((frame.Flags & 0xFF00) == (request.Flags & 0xFF00));
        if (request.AH == 0x01) {
            if (frame.AX == 0xFFFF) {
                CHECK(run.Depth > 1);  // only a nested write is turned away
            } else {
                CHECK(frame.AH == 0x60);
                run.Accepted[request.DX].push_back(request.AL);
            }
        }
    } else {
        CHECK(request.AX == kControlCallAX);
        CHECK(frame.AX == (request.DX < kPortCount ? 0xAA55 : 0xFFFF));
    }
    --run.Depth;

    // Only the caller's own buffer may change among the callers' memory
    // (unless a nested request brought a buffer of its own).
    const uint8_t* after = SimAt(FarPtr{0, kCallerSegment});
    for (uint32_t i = 0; i < kCallerArea && run.Requests == requestsBefore; ++i) {
        if (caller[i] != after[i]) CHECK(end == RequestEnd::PassThrough && i >= request.DI && i < request.DI + request.CX);
    }
    if (run.Depth == 0) CHECK(state.RequestDepth == 0);
}

// The driver under xirvat; now and then a request arrives while it works,
// as from an interrupt handler.
void LowerDriver(RegisterFrame& frame) {
    Run& run = *gRun;
    if (run.Depth <= kMostNesting && !run.In->Empty() && run.In->Byte() < 24) {
        unsigned direct = run.CallerDirect;
        run.CallerDirect = 0;
        MakeRequest(RandomFrame(*run.In));
        run.CallerDirect = direct;
    }
    SimFossilServe(*run.Sim, frame);
}

void ChangeSomething(Run& run, uint8_t what) {
    FuzzInput& in = *run.In;
    unsigned port = RandomPort(in) % kPortCount;
    SimFossilPort& simPort = run.Sim->Ports[port];
    PortControlRecord& record = run.State->PortTable[port];
    switch (what % 8) {
        case 0: record.FossilMode = in.Byte() < 128 ? 0x00 : in.Byte(); break;  // written through the handed-out address
        case 1: record.DataWaiting = in.Byte(); break;
        case 2: simPort.BlockWriteLimit = in.Byte() < 64 ? in.Byte() : 0xFFFF; break;
        case 3: simPort.OutputSize = in.Byte() < 32 ? in.Byte() : 256; break;
        case 4: {
            uint8_t count = in.Byte() % 8;
            for (uint8_t i = 0; i < count; ++i) SimFossilArrive(*run.Sim, static_cast<uint16_t>(port), in.Byte());
            break;
        }
        case 5: {
            uint8_t line[256];
            SimFossilSendToLine(*run.Sim, static_cast<uint16_t>(port), line, in.Byte());
            break;
        }
        case 6: simPort.Carrier = in.Byte() & 1; break;
        case 7: run.State->DelToBackspace = in.Byte() & 1; break;
    }
}

// Everything but the adapter's data, the driver's, the info buffer, the
// tick count and the callers' buffers is still zero.
void CheckNothingWrittenElsewhere() {
    struct Range {
        uint32_t Start, Size;
    };
    const Range own[] = {
        {0x46C, 4},
        {uint32_t{kStateSegment} << 4, sizeof(XirvatState)},
        {uint32_t{kSimSegment} << 4, sizeof(SimFossil)},
        {SimLinear(kInfoBuffer), kFossilInfoBlockSize},
        {uint32_t{kCallerSegment} << 4, kCallerArea},
    };
    static const uint8_t kZeros[0x10000] = {};
    uint32_t from = 0;
    for (unsigned i = 0; i <= sizeof own / sizeof own[0]; ++i) {
        uint32_t to = i < sizeof own / sizeof own[0] ? own[i].Start : kSimMemorySize;
        CHECK(to >= from);
        for (uint32_t at = from; at < to; at += sizeof kZeros) {
            uint32_t length = to - at < sizeof kZeros ? to - at : sizeof kZeros;
            CHECK(memcmp(SimMemory() + at, kZeros, length) == 0);
        }
        if (i < sizeof own / sizeof own[0]) from = own[i].Start + own[i].Size;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimMemoryClear();
    SimClearLowerDrivers();
    SimSetTickCount(0x00012345);

    FuzzInput in(data, size);
    Run run;
    gRun = &run;
    run.In = &in;
    run.Sim = &SimPlaceData<SimFossil>(kSimSegment);
    SimFossilReset(*run.Sim);
    run.Sim->Accepted = OnAccepted;
    run.State = &SimPlaceData<XirvatState>(kStateSegment);
    for (PortControlRecord& record : run.State->PortTable) record.FossilMode = 0x01;
    run.State->LowerDriver = kFossilEntry;
    run.State->OutputAreasAddress = FarAddressOf(run.State->OutputAreas);
    run.State->FossilInfoBuffer = kInfoBuffer;
    SimSetLowerDriver(kFossilEntry, LowerDriver);
    uint8_t fossilPorts = in.Byte();
    for (unsigned port = 0; port < 4; ++port) run.State->PortTable[port].FossilMode = fossilPorts >> port & 1;

    for (unsigned step = 0; step < 4000 && !in.Empty(); ++step) {
        uint8_t what = in.Byte();
        if (what < 160) {
            MakeRequest(RandomFrame(in));
        } else if (what < 200) {
            // A run of single-character writes, as DigiBoard callers send text.
            RegisterFrame write = RandomFrame(in);
            write.AH = 0x01;
            for (uint8_t count = in.Byte(); count > 0; --count) {
                MakeRequest(write);
                ++write.AL;
            }
        } else {
            ChangeSomething(run, what);
        }
        CheckHeldOutput(*run.State);
        SimFossilClearLog(*run.Sim);
    }

    CheckNothingWrittenElsewhere();
    gRun = nullptr;
    return 0;
}
