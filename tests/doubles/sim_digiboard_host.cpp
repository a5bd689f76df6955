#include "tests/doubles/sim_digiboard_host.h"

#include "tests/platform/sim_interrupts.h"

namespace {
std::string RingText(const SimDigiBoard& sim, const SimDigiRing& ring) {
    std::string text;
    for (uint16_t i = 0; i < ring.Count; ++i) text += static_cast<char>(SimDigiRingAt(sim, ring, i));
    return text;
}
}  // namespace

void SimDigiBoardAttach(SimDigiBoard& sim, FarPtr vector) {
    SimSetLowerDriver(vector, [&sim](RegisterFrame& frame) { SimDigiBoardServe(sim, frame); });
}

std::vector<SimDigiCall> SimDigiBoardCalls(const SimDigiBoard& sim) {
    return std::vector<SimDigiCall>(sim.Log, sim.Log + sim.LogCount);
}

std::vector<uint16_t> SimDigiBoardCalledAX(const SimDigiBoard& sim) {
    std::vector<uint16_t> calls;
    for (uint16_t i = 0; i < sim.LogCount; ++i) calls.push_back(sim.Log[i].Before.AX);
    return calls;
}

void SimDigiBoardRecordLine(SimDigiBoard& sim, std::string& text) {
    sim.LineOutContext = &text;
    sim.LineOut = [](void* context, uint16_t, uint8_t character) {
        *static_cast<std::string*>(context) += static_cast<char>(character);
    };
}

void SimDigiBoardArriveText(SimDigiBoard& sim, uint16_t channel, const std::string& bytes) {
    for (char c : bytes) SimDigiBoardArrive(sim, channel, static_cast<uint8_t>(c));
}

std::string SimDigiBoardPendingOutput(const SimDigiBoard& sim, uint16_t channel) {
    return RingText(sim, sim.Ports[channel].Transmit);
}

std::string SimDigiBoardPendingInput(const SimDigiBoard& sim, uint16_t channel) {
    return RingText(sim, sim.Ports[channel].Receive);
}
