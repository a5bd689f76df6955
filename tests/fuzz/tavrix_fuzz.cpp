// Random requests, port records and line events against tavrix over the
// simulated DigiBoard driver.  Besides memory faults (ASan, UBSan) it
// checks that a request for a port in pass-through reaches the driver with
// every register as the caller passed it and leaves the port table alone,
// that a FOSSIL request changes the table by the bit of its own function
// only, that the control call changes only its own port's record and as
// commanded, and that nothing in the simulated megabyte is written outside
// the driver's own data and the buffer the caller handed over.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "common/lower_driver.h"
#include "tavrix/request_entry.h"
#include "tavrix/tavrix_state.h"
#include "tests/doubles/sim_digiboard.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/host/request_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

using namespace tavrix;

namespace {

constexpr uint16_t kStateSegment = 0x1000;
constexpr FarPtr kDigiBoardEntry{0x0040, 0xC900};
constexpr uint16_t kCallerSegment = 0x6000;  // callers' buffers: 6000:0000 up to 7EFF:FFFF
constexpr unsigned kMostRequests = 48;
constexpr unsigned kMostLowerCallsInRequest = 200000;
constexpr uint16_t kGuardBytes = 32;

SimDigiBoard gSim;
unsigned gLowerCalls = 0;

// What the megabyte holds before every run; anything the run may not
// write must still hold it at the end.
uint8_t* Pattern() {
    static uint8_t* pattern = [] {
        static uint8_t bytes[kSimMemorySize];
        for (uint32_t i = 0; i < kSimMemorySize; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
        return bytes;
    }();
    return pattern;
}

// A range a run was allowed to write: count bytes from a far address,
// wrapping inside its segment.
struct Range {
    FarPtr Start;
    uint16_t Count;
};

bool InRange(const Range& range, FarPtr p) {
    return p.Segment == range.Start.Segment && static_cast<uint16_t>(p.Offset - range.Start.Offset) < range.Count;
}

uint16_t RandomPort(FuzzInput& in) {
    uint8_t pick = in.Byte();
    if (pick < 150) return pick % 4;
    if (pick < 200) return pick % kPortCount;
    if (pick < 230) return static_cast<uint16_t>((in.Byte() & 0x03) << 8 | pick % 4);  // DH set
    return in.Word();
}

uint16_t RandomAX(FuzzInput& in) {
    uint8_t pick = in.Byte();
    uint8_t al = in.Byte();
    if (pick < 180) return static_cast<uint16_t>((pick % 0x1C) << 8 | al);
    if (pick < 200) return static_cast<uint16_t>((0x7E + pick % 2) << 8 | al);
    if (pick < 230) return kControlCallAX;
    return static_cast<uint16_t>(in.Byte() << 8 | al);
}

uint16_t RandomCount(FuzzInput& in) {
    uint8_t pick = in.Byte();
    if (pick < 200) return pick % 40;
    return in.Word();
}

RegisterFrame RandomFrame(FuzzInput& in) {
    RegisterFrame frame{};
    frame.AX = RandomAX(in);
    frame.DX = RandomPort(in);
    frame.BX = in.Word();
    frame.CX = RandomCount(in);
    frame.SI = in.Word();
    frame.DI = in.Word();
    frame.BP = in.Word();
    frame.DS = in.Word();
    frame.ES = static_cast<uint16_t>(kCallerSegment + (in.Byte() << 8 | (in.Byte() & 0x0F)) % 0x1F00);
    frame.Flags = static_cast<uint16_t>((in.Word() & 0x0FD5) | 0x0002);
    if (frame.AX == kControlCallAX) frame.BL = static_cast<uint8_t>(frame.BL % 6 == 5 ? frame.BL : frame.BL % 5);
    return frame;
}

bool SameFrame(const RegisterFrame& a, const RegisterFrame& b) { return memcmp(&a, &b, sizeof a) == 0; }

void SetBit(uint8_t* functionsUsed, uint8_t function) { functionsUsed[function >> 3] |= 1u << (function & 7); }

class Harness {
public:
    explicit Harness(TavrixState& state) : state_(state) {}

    void Request(const RegisterFrame& request) {
        TavrixState before = state_;
        uint8_t guardBefore[2][kGuardBytes];
        ReadGuards(request, guardBefore);
        SimDigiBoardClearLog(gSim);
        gLowerCalls = 0;

        RegisterFrame frame = request;
        RequestEnd end;
        Serve(RequestEntry, frame, state_, end);
        RegisterFrame handed = frame;
        if (end == RequestEnd::PassThrough) SimPassThrough(frame, state_.LowerDriver);

        uint8_t port = request.DL;
        bool control = request.AX == kControlCallAX;
        bool passThrough = !control && (port > kHighestPort || before.PortTable[port].FossilMode == 0x00);
        if (control) {
            CheckControlCall(before, request, frame, end);
        } else if (passThrough) {
            CHECK(end == RequestEnd::PassThrough);
            CHECK(SameFrame(handed, request));
            CHECK(gSim.LogCount == 1);
            CHECK(SameFrame(gSim.Log[0].Before, request));
            CHECK(memcmp(&before, &state_, sizeof before) == 0);
        } else {
            TavrixState expected = before;
            SetBit(expected.PortTable[port].FunctionsUsed, request.AH);
            CHECK(memcmp(&expected, &state_, sizeof expected) == 0);
            CheckFossilReply(before, request, frame, end);
        }
        AllowWrites(request, control, passThrough);
        CheckGuards(request, guardBefore, passThrough);
    }

    // Bytes written into a record through the address handed out, as
    // another program may.
    void WriteRecord(FuzzInput& in) {
        uint8_t port = in.Byte() % kPortCount;
        uint8_t which = in.Byte();
        uint8_t value = in.Byte() % 3 == 0 ? in.Byte() : in.Byte() & 0x01;
        PortControlRecord& record = state_.PortTable[port];
        if (which % 2) {
            record.SettingsLocked = value;
        } else {
            record.FossilMode = value;
        }
    }

    bool MemoryWrittenOnlyWhereAllowed() const {
        static uint8_t expected[kSimMemorySize];
        memcpy(expected, Pattern(), kSimMemorySize);
        uint32_t stateStart = uint32_t{kStateSegment} << 4;
        memcpy(expected + stateStart, SimMemory() + stateStart, sizeof(TavrixState));
        for (const Range& range : allowed_) {
            for (uint16_t i = 0; i < range.Count; ++i) {
                uint32_t linear = SimLinear(FarAdvance(range.Start, i));
                expected[linear] = SimMemory()[linear];
            }
        }
        return memcmp(expected, SimMemory(), kSimMemorySize) == 0;
    }

private:
    void CheckControlCall(const TavrixState& before, const RegisterFrame& request, const RegisterFrame& reply,
                          RequestEnd end) {
        CHECK(end == RequestEnd::Reply);
        CHECK(gSim.LogCount == 0);
        RegisterFrame expected = request;
        TavrixState expectedState = before;
        if (request.DL > kHighestPort) {
            expected.AX = 0xFFFF;
        } else {
            PortControlRecord& record = expectedState.PortTable[request.DL];
            if (request.BL == 0x00) record.FossilMode = 0x00;
            if (request.BL == 0x01 || request.BL == 0x03) {
                memset(record.FunctionsUsed, 0, sizeof record.FunctionsUsed);
                record.FossilMode = 0x01;
                record.SettingsLocked = request.BL >> 1;
            }
            expected.AX = 0xAA55;
            expected.BX = static_cast<uint16_t>(request.DL * sizeof(PortControlRecord));
            expected.ES = kStateSegment;
            expected.CX = 0x0202;
            expected.SI = 0x0000;
        }
        CHECK(SameFrame(reply, expected));
        CHECK(memcmp(&expectedState, &state_, sizeof expectedState) == 0);
    }

    void CheckFossilReply(const TavrixState& before, const RegisterFrame& request, const RegisterFrame& reply,
                          RequestEnd end) {
        if (end == RequestEnd::Reply) {
            // The caller's high flag byte is never changed.
            CHECK((reply.Flags & 0xFF00) == (request.Flags & 0xFF00));
        }
        bool locked = before.PortTable[request.DL].SettingsLocked != 0;
        switch (request.AH) {
        case 0x00:
        case 0x09:
        case 0x0A:
        case 0x0F:
            if (locked) CHECK(SameFrame(reply, request) && gSim.LogCount == 0);
            break;
        case 0x1B:
            CHECK(reply.AX == (request.CX < 19 ? request.CX : 19));
            CHECK(gSim.LogCount == 5);
            break;
        case 0x18:
            CHECK(gSim.LogCount == 2 && gSim.Log[1].Before.CX <= request.CX);
            CHECK(gSim.Log[1].Before.BX == request.DI && gSim.Log[1].Before.ES == request.ES);
            break;
        case 0x0D:
        case 0x0E:
        case 0x16:
        case 0x7E:
        case 0x7F:
            CHECK(reply.AX == 0xFFFF && gSim.LogCount == 0);
            break;
        default:
            if (request.AH > 0x1B || request.AH == 0x05 || (request.AH >= 0x10 && request.AH <= 0x17)) {
                CHECK(SameFrame(reply, request) && gSim.LogCount == 0);
            }
        }
    }

    // The caller's buffer for a FOSSIL request, and the driver's own block
    // read on a pass-through.
    void AllowWrites(const RegisterFrame& request, bool control, bool passThrough) {
        if (control) return;
        if (passThrough) {
            if (request.AH == 0x0F) allowed_.push_back(Range{FarPtr{request.BX, request.ES}, request.CX});
        } else if (request.AH == 0x18 || request.AH == 0x1B) {
            allowed_.push_back(Range{FarPtr{request.DI, request.ES}, request.CX});
        }
    }

    // The bytes just before ES:DI and just after ES:DI + CX, where a
    // miscounted copy would land.
    FarPtr Guard(const RegisterFrame& request, unsigned side, uint16_t i) const {
        FarPtr buffer{request.DI, request.ES};
        return side == 0 ? FarAdvance(buffer, static_cast<uint16_t>(0 - kGuardBytes + i))
                         : FarAdvance(buffer, static_cast<uint16_t>(request.CX + i));
    }

    void ReadGuards(const RegisterFrame& request, uint8_t (&guards)[2][kGuardBytes]) const {
        for (unsigned side = 0; side < 2; ++side) {
            for (uint16_t i = 0; i < kGuardBytes; ++i) guards[side][i] = FarReadByte(Guard(request, side, i));
        }
    }

    void CheckGuards(const RegisterFrame& request, const uint8_t (&guards)[2][kGuardBytes], bool passThrough) const {
        Range buffer{FarPtr{request.DI, request.ES}, request.CX};
        bool driversOwn = passThrough && request.AH == 0x0F;  // the driver's block read goes to ES:BX
        for (unsigned side = 0; side < 2; ++side) {
            for (uint16_t i = 0; i < kGuardBytes; ++i) {
                FarPtr p = Guard(request, side, i);
                if (InRange(buffer, p) || driversOwn) continue;
                CHECK(FarReadByte(p) == guards[side][i]);
            }
        }
    }

    TavrixState& state_;
    std::vector<Range> allowed_;
};

void SetUpSim(FuzzInput& in) {
    SimDigiBoardReset(gSim);
    gSim.ChannelCount = kPortCount;  // 08h ends only on a channel that is served
    for (uint16_t channel = 0; channel < 4; ++channel) {
        uint8_t sizes = in.Byte();
        SimDigiBoardSetBufferSizes(gSim, channel, static_cast<uint16_t>(1 + sizes % 16 * 4),
                                   static_cast<uint16_t>(1 + sizes / 16 * 4));
    }
    for (SimDigiPort& port : gSim.Ports) port.LineRate = 1;  // so 08h always ends
    gSim.Ports[in.Byte() % 4].LineRate = 1 + in.Byte() % 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    memcpy(SimMemory(), Pattern(), kSimMemorySize);
    SimClearLowerDrivers();
    SimSetLowerDriver(kDigiBoardEntry, [](RegisterFrame& frame) {
        CHECK(++gLowerCalls < kMostLowerCallsInRequest);
        SimDigiBoardServe(gSim, frame);
    });
    TavrixState& state = SimPlaceData<TavrixState>(kStateSegment);
    state.LowerDriver = kDigiBoardEntry;
    SetUpSim(in);
    Harness harness(state);

    for (unsigned requests = 0; requests < kMostRequests && !in.Empty();) {
        uint8_t event = in.Byte();
        if (event < 200) {
            harness.Request(RandomFrame(in));
            ++requests;
        } else if (event < 220) {
            uint16_t channel = in.Byte() % 5;
            for (uint8_t n = in.Byte() % 24; n != 0; --n) SimDigiBoardArrive(gSim, channel, in.Byte());
        } else if (event < 240) {
            harness.WriteRecord(in);
        } else {
            gSim.Ports[in.Byte() % 5].Carrier = in.Byte() & 1;
        }
    }
    CHECK(harness.MemoryWrittenOnlyWhereAllowed());
    return 0;
}
