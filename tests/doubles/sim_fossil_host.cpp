#include "tests/doubles/sim_fossil_host.h"

#include "tests/platform/sim_interrupts.h"

void SimFossilAttach(SimFossil& sim, FarPtr vector) {
    SimSetLowerDriver(vector, [&sim](RegisterFrame& frame) { SimFossilServe(sim, frame); });
}

void SimFossilRecordAccepted(SimFossil& sim, std::vector<SimFossilAcceptedCharacter>& record) {
    sim.AcceptedContext = &record;
    sim.Accepted = [](void* context, uint16_t port, uint8_t character) {
        static_cast<std::vector<SimFossilAcceptedCharacter>*>(context)->push_back({port, character});
    };
}

std::vector<SimFossilCall> SimFossilCalls(const SimFossil& sim) {
    return std::vector<SimFossilCall>(sim.Log, sim.Log + sim.LogCount);
}

std::vector<uint16_t> SimFossilCalledAX(const SimFossil& sim) {
    std::vector<uint16_t> calls;
    for (uint16_t i = 0; i < sim.LogCount; ++i) calls.push_back(sim.Log[i].Before.AX);
    return calls;
}

void SimFossilArriveText(SimFossil& sim, uint16_t port, const std::string& bytes) {
    for (char c : bytes) SimFossilArrive(sim, port, static_cast<uint8_t>(c));
}

std::string SimFossilPendingOutput(const SimFossil& sim, uint16_t port) {
    const SimFossilRing& output = sim.Ports[port].Output;
    std::string text;
    for (uint16_t i = 0; i < output.Count; ++i) {
        text += static_cast<char>(output.Bytes[(output.Start + i) % kSimFossilRingSize]);
    }
    return text;
}
