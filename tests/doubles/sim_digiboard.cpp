#include "tests/doubles/sim_digiboard.h"

#include "tavrix/digiboard_operations.h"
#include "tests/doubles/unpromised_registers.h"

namespace {

// What each served operation hands back or promises to keep, by AH; a
// served call clobbers every other register and the arithmetic flags.
// The probes, told apart by AL, keep what they report.
struct KeptRegisters {
    uint8_t Function;
    uint16_t Keeps;
};
constexpr KeptRegisters kKept[] = {
    // tavrix hands the answers of 01h and 03h to its FOSSIL callers as
    // they come, so it relies on the driver keeping every other register
    // and the flags there, as drivers with the IBM-style functions do.
    {kDigiSend, kKeepsAll},
    {kDigiReceive, kKeepsAX},
    {kDigiStatus, kKeepsAll},
    {kDigiExtendedInit, kKeepsAX},
    {kDigiPortControl, kKeepsAX | kKeepsBX},
    {kDigiSendBreak, kKeepsAX},
    {kDigiReceiveCount, kKeepsAX | kKeepsBX | kKeepsCX | kKeepsDX | kKeepsES},
    {kDigiLowerDtr, kKeepsAX},
    {kDigiLineParameters, kKeepsALOnly | kKeepsBX | kKeepsCX},
    {kDigiWriteBlock, kKeepsAX},
    {kDigiReadBlock, kKeepsAX},
    {kDigiPurgeInput, kKeepsAX},
    {kDigiPurgeOutput, kKeepsAX},
    {kDigiTransmitSpace, kKeepsAX | kKeepsDX},
    {kDigiRaiseDtr, kKeepsAX},
    {kDigiPeek, kKeepsAX},
    {kDigiBufferSize, kKeepsBX | kKeepsDX},
    {kDigiFlowControl, kKeepsAX},
};
constexpr uint16_t kChannelProbeKeeps = kKeepsAX | kKeepsBX | kKeepsCX | kKeepsDX;
constexpr uint16_t kBoardProbeKeeps = kKeepsALOnly | kKeepsBX | kKeepsCX | kKeepsSI;

uint16_t KeptBy(uint8_t function) {
    for (const KeptRegisters& kept : kKept) {
        if (kept.Function == function) return kept.Keeps;
    }
    return kKeepsAll;
}

// Rings in the shared pool.

uint16_t RingFree(const SimDigiRing& ring) { return static_cast<uint16_t>(ring.Size - ring.Count); }

void RingPush(SimDigiBoard& sim, SimDigiRing& ring, uint8_t byte) {
    sim.Pool[ring.Base + (ring.Start + ring.Count) % ring.Size] = byte;
    ++ring.Count;
}

uint8_t RingPop(SimDigiBoard& sim, SimDigiRing& ring) {
    uint8_t byte = sim.Pool[ring.Base + ring.Start];
    ring.Start = static_cast<uint16_t>((ring.Start + 1) % ring.Size);
    --ring.Count;
    return byte;
}

void RingEmpty(SimDigiRing& ring) {
    ring.Start = 0;
    ring.Count = 0;
}

bool LayOutBuffers(SimDigiBoard& sim, const uint16_t (*sizes)[2]) {
    uint32_t total = 0;
    for (unsigned i = 0; i < kSimDigiChannelSlots; ++i) {
        if (sizes[i][0] == 0 || sizes[i][1] == 0) return false;
        total += uint32_t{sizes[i][0]} + sizes[i][1];
    }
    if (total > kSimDigiPoolSize) return false;
    uint16_t next = 0;
    for (unsigned i = 0; i < kSimDigiChannelSlots; ++i) {
        SimDigiRing* rings[2] = {&sim.Ports[i].Receive, &sim.Ports[i].Transmit};
        for (unsigned r = 0; r < 2; ++r) {
            rings[r]->Base = next;
            rings[r]->Size = sizes[i][r];
            RingEmpty(*rings[r]);
            next = static_cast<uint16_t>(next + sizes[i][r]);
        }
    }
    return true;
}

SimDigiPort* ServedPort(SimDigiBoard& sim, uint16_t channel) {
    if (channel >= kSimDigiChannelSlots || channel < sim.FirstChannel) return nullptr;
    if (channel - sim.FirstChannel >= sim.ChannelCount) return nullptr;
    return &sim.Ports[channel];
}

uint8_t LineStatus(const SimDigiPort& port) {
    uint8_t status = 0;
    if (port.Receive.Count != 0) status |= kDigiDataReady;
    if (port.Overrun) status |= kDigiOverrun;
    if (port.BreakDetected) status |= kDigiBreakDetected;
    if (RingFree(port.Transmit) != 0) status |= kDigiTransmitRoom;
    if (port.Transmit.Count == 0) status |= kDigiTransmitterEmpty;
    return status;
}

uint8_t ModemStatus(const SimDigiPort& port) {
    uint8_t status = 0;
    if (port.ClearToSend) status |= kDigiClearToSend;
    if (port.DataSetReady) status |= kDigiDataSetReady;
    if (port.Carrier) status |= kDigiCarrier;
    return status;
}

uint16_t StatusWord(const SimDigiPort& port) {
    return static_cast<uint16_t>(LineStatus(port) << 8 | ModemStatus(port));
}

bool LineHeld(const SimDigiPort& port) { return port.HardwareFlow == kDigiRtsCts && !port.ClearToSend; }

void PassTime(SimDigiBoard& sim, SimDigiPort& port, uint16_t channel) {
    for (uint16_t i = 0; i < port.LineRate && port.Transmit.Count != 0 && !LineHeld(port); ++i) {
        uint8_t byte = RingPop(sim, port.Transmit);
        if (sim.LineOut) sim.LineOut(sim.LineOutContext, channel, byte);
    }
}

// The probes: a channel the driver serves answers with the configuration.
// False when nothing answers.
bool Probe(SimDigiBoard& sim, RegisterFrame& frame) {
    if (frame.AL == kDigiProbeChannel) {
        if (!ServedPort(sim, frame.DX)) return false;
        if (sim.ClobberUnpromised) ClobberUnkept(frame, kChannelProbeKeeps);
        frame.AX = sim.ChannelCount;
        frame.BX = sim.Version;
        frame.CX = sim.BoardCount;
        frame.DX = sim.FirstChannel;
    } else if (frame.AL == kDigiProbeBoard) {
        if (frame.BX >= sim.BoardCount || frame.BX >= kSimDigiMaxBoards) return false;
        const SimDigiBoardCard& board = sim.Boards[frame.BX];
        if (sim.ClobberUnpromised) ClobberUnkept(frame, kBoardProbeKeeps);
        frame.AL = board.TypeCode;
        frame.BX = board.Segment;
        frame.CX = board.Channels;
        frame.SI = board.FirstChannel;
        return true;
    }
    return false;
}

// Operations on a served channel; false for those the driver lacks, which
// then leave the frame alone.
bool Operate(SimDigiBoard& sim, SimDigiPort& port, RegisterFrame& frame) {
    switch (frame.AH) {
    case kDigiSend:
        if (RingFree(port.Transmit) == 0) {
            frame.AX = static_cast<uint16_t>(StatusWord(port) | kDigiTimeOut << 8);
        } else {
            RingPush(sim, port.Transmit, frame.AL);
            frame.AX = StatusWord(port);
        }
        return true;
    case kDigiReceive:
        if (port.Receive.Count == 0) {
            frame.AX = static_cast<uint16_t>((LineStatus(port) | kDigiTimeOut) << 8);
        } else {
            uint8_t byte = RingPop(sim, port.Receive);
            frame.AH = LineStatus(port);
            frame.AL = byte;
        }
        return true;
    case kDigiStatus:
        frame.AX = StatusWord(port);
        port.Overrun = false;
        port.BreakDetected = false;
        return true;
    case kDigiExtendedInit:
        if (frame.AL > 0x01) return false;
        port.BreakControl = frame.AL;
        port.Parity = frame.BH;
        port.StopBits = frame.BL;
        port.WordLength = frame.CH;
        port.BaudCode = frame.CL;
        frame.AX = StatusWord(port);
        return true;
    case kDigiPortControl:
        if (frame.AL == 0x00) {
            frame.BL = static_cast<uint8_t>((port.Dtr ? 0x01 : 0x00) | (port.Rts ? 0x02 : 0x00));
        } else if (frame.AL == 0x01) {
            port.Dtr = frame.BL & 0x01;
            port.Rts = frame.BL & 0x02;
        } else {
            return false;
        }
        frame.AX = StatusWord(port);
        return true;
    case kDigiSendBreak:
        if (frame.AL != 0x00) return false;
        ++port.BreaksSent;
        frame.AX = StatusWord(port);
        return true;
    case kDigiReceiveCount:
        frame.AX = port.Receive.Count;
        return true;
    case kDigiLowerDtr:
        if (frame.AL == 0x01) return false;
        port.Dtr = false;
        frame.AX = StatusWord(port);
        return true;
    case kDigiLineParameters:
        frame.AL = port.BreakControl;
        frame.BH = port.Parity;
        frame.BL = port.StopBits;
        frame.CH = port.WordLength;
        frame.CL = port.BaudCode;
        return true;
    case kDigiWriteBlock: {
        uint16_t taken = frame.CX < RingFree(port.Transmit) ? frame.CX : RingFree(port.Transmit);
        FarPtr data{frame.BX, frame.ES};
        for (uint16_t i = 0; i < taken; ++i) RingPush(sim, port.Transmit, FarReadByte(FarAdvance(data, i)));
        frame.AX = taken;
        return true;
    }
    case kDigiReadBlock: {
        uint16_t read = frame.CX < port.Receive.Count ? frame.CX : port.Receive.Count;
        FarPtr buffer{frame.BX, frame.ES};
        for (uint16_t i = 0; i < read; ++i) FarWriteByte(FarAdvance(buffer, i), RingPop(sim, port.Receive));
        frame.AX = read;
        return true;
    }
    case kDigiPurgeInput:
        RingEmpty(port.Receive);
        frame.AX = StatusWord(port);
        return true;
    case kDigiPurgeOutput:
        RingEmpty(port.Transmit);
        frame.AX = StatusWord(port);
        return true;
    case kDigiTransmitSpace:
        frame.AX = RingFree(port.Transmit);
        return true;
    case kDigiRaiseDtr:
        if (frame.AL != 0x01) return false;
        port.Dtr = true;
        frame.AX = StatusWord(port);
        return true;
    case kDigiPeek:
        frame.AX = port.Receive.Count == 0 ? 0xFFFF : SimDigiRingAt(sim, port.Receive, 0);
        return true;
    case kDigiBufferSize:
        if (frame.AL == kDigiTransmitBuffer) {
            frame.BX = port.Transmit.Size;
        } else if (frame.AL == kDigiReceiveBuffer) {
            frame.BX = port.Receive.Size;
        } else {
            return false;
        }
        return true;
    case kDigiFlowControl:
        port.SoftwareFlow = frame.BH;
        port.HardwareFlow = frame.BL;
        frame.AX = StatusWord(port);
        return true;
    default:
        return false;
    }
}

void Log(SimDigiBoard& sim, const RegisterFrame& before, const RegisterFrame& after) {
    if (sim.LogCount < kSimDigiLogSize) {
        sim.Log[sim.LogCount].Before = before;
        sim.Log[sim.LogCount].After = after;
        ++sim.LogCount;
    } else if (sim.CallsNotLogged != 0xFFFF) {
        ++sim.CallsNotLogged;
    }
}

}  // namespace

void SimDigiBoardReset(SimDigiBoard& sim) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&sim);
    for (unsigned i = 0; i < sizeof sim; ++i) bytes[i] = 0;
    uint16_t sizes[kSimDigiChannelSlots][2];
    for (unsigned i = 0; i < kSimDigiChannelSlots; ++i) sizes[i][0] = sizes[i][1] = kSimDigiDefaultBufferSize;
    LayOutBuffers(sim, sizes);
    for (SimDigiPort& port : sim.Ports) {
        port.BaudCode = 0x07;
        port.WordLength = 0x03;
        port.Carrier = true;
        port.ClearToSend = true;
        port.DataSetReady = true;
    }
    sim.FirstChannel = 0;
    sim.ChannelCount = 24;
    sim.Version = 0x0314;
    sim.BoardCount = 3;
    sim.ClobberUnpromised = true;
    const uint8_t kTypes[3] = {0x03, 0x04, 0x05};
    for (uint16_t i = 0; i < 3; ++i) {
        sim.Boards[i].TypeCode = kTypes[i];
        sim.Boards[i].Segment = static_cast<uint16_t>(0xD000 + i * 0x0400);
        sim.Boards[i].Channels = 8;
        sim.Boards[i].FirstChannel = static_cast<uint16_t>(i * 8);
    }
}

void SimDigiBoardClearLog(SimDigiBoard& sim) {
    sim.LogCount = 0;
    sim.CallsNotLogged = 0;
}

bool SimDigiBoardSetBufferSizes(SimDigiBoard& sim, uint16_t channel, uint16_t receive, uint16_t transmit) {
    if (channel >= kSimDigiChannelSlots) return false;
    uint16_t sizes[kSimDigiChannelSlots][2];
    for (unsigned i = 0; i < kSimDigiChannelSlots; ++i) {
        sizes[i][0] = sim.Ports[i].Receive.Size;
        sizes[i][1] = sim.Ports[i].Transmit.Size;
    }
    sizes[channel][0] = receive;
    sizes[channel][1] = transmit;
    return LayOutBuffers(sim, sizes);
}

void SimDigiBoardServe(SimDigiBoard& sim, RegisterFrame& frame) {
    RegisterFrame before = frame;
    if (frame.AH == kDigiProbe) {
        Probe(sim, frame);
    } else if (SimDigiPort* port = ServedPort(sim, frame.DX)) {
        PassTime(sim, *port, frame.DX);
        if (!Operate(sim, *port, frame)) {
            frame = before;
        } else if (sim.ClobberUnpromised) {
            ClobberUnkept(frame, KeptBy(before.AH));
        }
    }
    Log(sim, before, frame);
}

bool SimDigiBoardArrive(SimDigiBoard& sim, uint16_t channel, uint8_t byte) {
    if (channel >= kSimDigiChannelSlots) return false;
    SimDigiPort& port = sim.Ports[channel];
    if (RingFree(port.Receive) == 0) {
        port.Overrun = true;
        return false;
    }
    RingPush(sim, port.Receive, byte);
    return true;
}

uint16_t SimDigiBoardSendToLine(SimDigiBoard& sim, uint16_t channel, uint8_t* destination, uint16_t most) {
    if (channel >= kSimDigiChannelSlots) return 0;
    SimDigiRing& transmit = sim.Ports[channel].Transmit;
    uint16_t moved = 0;
    while (moved < most && transmit.Count != 0) destination[moved++] = RingPop(sim, transmit);
    return moved;
}

uint16_t SimDigiBoardStatus(const SimDigiBoard& sim, uint16_t channel) {
    return channel < kSimDigiChannelSlots ? StatusWord(sim.Ports[channel]) : 0;
}

uint8_t SimDigiRingAt(const SimDigiBoard& sim, const SimDigiRing& ring, uint16_t index) {
    return sim.Pool[ring.Base + (ring.Start + index) % ring.Size];
}
