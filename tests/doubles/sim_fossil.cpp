#include "tests/doubles/sim_fossil.h"

#include "tests/doubles/unpromised_registers.h"

namespace {
constexpr uint16_t kInitialised = 0x1954;   // 04h's answer: the driver is there
constexpr uint8_t kHighestFunction = 0x1B;  // not counting 7Eh and above
constexpr uint8_t kFossilRevision = 5;
constexpr uint16_t kInfoBlockSize = 19;
constexpr const char kIdent[] = "Tavrix simulated FOSSIL";
static_assert(sizeof kIdent <= kSimFossilIdentSize, "ident text fits");

// Line status (AH) and modem status (AL) bits of function 03h.
constexpr uint16_t kDataReady = 0x0100;
constexpr uint16_t kRoomToSend = 0x2000;
constexpr uint16_t kOutputEmpty = 0x4000;
constexpr uint16_t kAlwaysSet = 0x0008;
constexpr uint16_t kCarrierDetect = 0x0080;

uint16_t Capacity(uint16_t reportedSize) { return reportedSize < kSimFossilRingSize ? reportedSize : kSimFossilRingSize; }

void Clear(SimFossilRing& ring) {
    ring.Start = 0;
    ring.Count = 0;
}

void Push(SimFossilRing& ring, uint8_t byte) {
    ring.Bytes[(ring.Start + ring.Count) % kSimFossilRingSize] = byte;
    ++ring.Count;
}

uint8_t Pop(SimFossilRing& ring) {
    uint8_t byte = ring.Bytes[ring.Start];
    ring.Start = (ring.Start + 1) % kSimFossilRingSize;
    --ring.Count;
    return byte;
}

uint16_t OutputRoom(const SimFossilPort& port) {
    uint16_t capacity = Capacity(port.OutputSize);
    return port.Output.Count < capacity ? capacity - port.Output.Count : 0;
}

uint16_t Free(uint16_t size, uint16_t count) { return count < size ? size - count : 0; }

void Accept(SimFossil& sim, uint16_t port, uint8_t character) {
    if (sim.Accepted) sim.Accepted(sim.AcceptedContext, port, character);
}

void TakeForSending(SimFossil& sim, uint16_t port, uint8_t character) {
    Push(sim.Ports[port].Output, character);
    Accept(sim, port, character);
}

void WriteInfoBlock(const SimFossil& sim, const SimFossilPort& port, RegisterFrame& frame) {
    uint8_t block[kInfoBlockSize] = {
        kInfoBlockSize,
        0,
        kFossilRevision,
        sim.Revision,
        static_cast<uint8_t>(sim.IdentAddress.Offset),
        static_cast<uint8_t>(sim.IdentAddress.Offset >> 8),
        static_cast<uint8_t>(sim.IdentAddress.Segment),
        static_cast<uint8_t>(sim.IdentAddress.Segment >> 8),
    };
    uint16_t words[4] = {port.InputSize, Free(port.InputSize, port.Input.Count), port.OutputSize,
                         Free(port.OutputSize, port.Output.Count)};
    for (unsigned i = 0; i < 4; ++i) {
        block[8 + 2 * i] = static_cast<uint8_t>(words[i]);
        block[9 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
    }
    block[0x10] = 80;  // screen width
    block[0x11] = 25;  // screen height
    block[0x12] = port.LineParameters & 0xE0;
    uint16_t count = frame.CX < kInfoBlockSize ? frame.CX : kInfoBlockSize;
    FarCopyOut(FarPtr{frame.DI, frame.ES}, block, count);
    frame.AX = count;
}

// False for a function the driver lacks, which leaves the frame alone.
bool ServePort(SimFossil& sim, uint16_t number, RegisterFrame& frame) {
    SimFossilPort& port = sim.Ports[number];
    FarPtr buffer{frame.DI, frame.ES};
    switch (frame.AH) {
        case 0x00:
            port.LineParameters = frame.AL;
            frame.AX = SimFossilStatus(sim, number);
            break;
        case 0x01:
            // Waiting for room: the simulated line takes the oldest character,
            // and a port without any buffer sends this one straight away.
            if (OutputRoom(port) == 0 && port.Output.Count > 0) Pop(port.Output);
            if (OutputRoom(port) > 0) Push(port.Output, frame.AL);
            Accept(sim, number, frame.AL);
            frame.AX = SimFossilStatus(sim, number);
            break;
        case 0x02:
            if (port.Input.Count > 0) {
                frame.AX = Pop(port.Input);
            } else {
                ++port.EmptyReceives;
                frame.AX = 0x0000;
            }
            break;
        case 0x03: frame.AX = SimFossilStatus(sim, number); break;
        case 0x04:
            if (port.Active) {
                // Activating again starts the port afresh.
                Clear(port.Input);
                Clear(port.Output);
                port.FlowControl = 0;
            }
            port.Active = true;
            port.Dtr = true;
            port.BreakOn = false;
            frame.AX = kInitialised;
            frame.BL = kHighestFunction;
            frame.BH = kFossilRevision;
            break;
        case 0x05: port.Active = false; break;  // DTR stays as it is
        case 0x06: port.Dtr = (frame.AL & 0x01) != 0; break;
        case 0x08: Clear(port.Output); break;  // everything goes out on the line
        case 0x09: Clear(port.Output); break;
        case 0x0A: Clear(port.Input); break;
        case 0x0C: frame.AX = port.Input.Count > 0 ? port.Input.Bytes[port.Input.Start] : 0xFFFF; break;
        case 0x0F: port.FlowControl = frame.AL; break;
        case 0x18: {
            uint16_t count = frame.CX < port.Input.Count ? frame.CX : port.Input.Count;
            for (uint16_t i = 0; i < count; ++i) FarWriteByte(FarAdvance(buffer, i), Pop(port.Input));
            frame.AX = count;
            break;
        }
        case 0x19: {
            uint16_t count = frame.CX;
            if (count > OutputRoom(port)) count = OutputRoom(port);
            if (count > port.BlockWriteLimit) count = port.BlockWriteLimit;
            for (uint16_t i = 0; i < count; ++i) TakeForSending(sim, number, FarReadByte(FarAdvance(buffer, i)));
            frame.AX = count;
            break;
        }
        case 0x1A:
            if (frame.AL == 0x01) {
                port.BreakOn = true;
                ++port.BreaksStarted;
            } else if (frame.AL == 0x00) {
                port.BreakOn = false;
            }
            break;
        case 0x1B: WriteInfoBlock(sim, port, frame); break;
        default: return false;
    }
    return true;
}
}  // namespace

void SimFossilReset(SimFossil& sim) {
    for (SimFossilPort& port : sim.Ports) {
        port.Active = false;
        port.Dtr = false;
        port.Carrier = true;
        port.BreakOn = false;
        port.BreaksStarted = 0;
        port.LineParameters = 0;
        port.FlowControl = 0;
        port.InputSize = kSimFossilRingSize;
        port.OutputSize = kSimFossilRingSize;
        port.BlockWriteLimit = 0xFFFF;
        port.EmptyReceives = 0;
        Clear(port.Input);
        Clear(port.Output);
    }
    sim.Revision = 1;
    for (uint8_t i = 0; i < kSimFossilIdentSize; ++i) sim.Ident[i] = i < sizeof kIdent ? kIdent[i] : 0;
    sim.IdentAddress = FarAddressOf(sim.Ident);
    sim.Accepted = nullptr;
    sim.AcceptedContext = nullptr;
    sim.ClobberUnpromised = true;
    SimFossilClearLog(sim);
}

void SimFossilClearLog(SimFossil& sim) {
    sim.LogCount = 0;
    sim.CallsNotLogged = 0;
}

void SimFossilServe(SimFossil& sim, RegisterFrame& frame) {
    RegisterFrame before = frame;
    // A FOSSIL driver keeps every register it does not answer in, so the
    // flags are all a served call may spoil.
    if (frame.DX < kSimFossilPortCount && ServePort(sim, frame.DX, frame) && sim.ClobberUnpromised) {
        ClobberFlags(frame);
    }
    if (sim.LogCount < kSimFossilLogSize) {
        sim.Log[sim.LogCount].Before = before;
        sim.Log[sim.LogCount].After = frame;
        ++sim.LogCount;
    } else if (sim.CallsNotLogged < 0xFFFF) {
        ++sim.CallsNotLogged;
    }
}

bool SimFossilArrive(SimFossil& sim, uint16_t port, uint8_t byte) {
    if (port >= kSimFossilPortCount) return false;
    SimFossilPort& p = sim.Ports[port];
    if (p.Input.Count >= Capacity(p.InputSize)) return false;
    Push(p.Input, byte);
    return true;
}

uint16_t SimFossilSendToLine(SimFossil& sim, uint16_t port, uint8_t* destination, uint16_t most) {
    if (port >= kSimFossilPortCount) return 0;
    SimFossilRing& output = sim.Ports[port].Output;
    uint16_t count = 0;
    while (count < most && output.Count > 0) destination[count++] = Pop(output);
    return count;
}

uint16_t SimFossilStatus(const SimFossil& sim, uint16_t port) {
    if (port >= kSimFossilPortCount) return 0;
    const SimFossilPort& p = sim.Ports[port];
    uint16_t status = kAlwaysSet;
    if (p.Input.Count > 0) status |= kDataReady;
    if (OutputRoom(p) > 0) status |= kRoomToSend;
    if (p.Output.Count == 0) status |= kOutputEmpty;
    if (p.Carrier) status |= kCarrierDetect;
    return status;
}
