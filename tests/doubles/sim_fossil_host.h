#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "common/far_memory.h"
#include "tests/doubles/sim_fossil.h"

// Host-only conveniences around the simulated FOSSIL driver for tests.

// Makes the sim the lower driver reached through vector (CallLower and
// SimPassThrough).
void SimFossilAttach(SimFossil& sim, FarPtr vector);

// Every character the driver takes for sending, with its port, in order.
struct SimFossilAcceptedCharacter {
    uint16_t Port;
    uint8_t Character;
    bool operator==(const SimFossilAcceptedCharacter& other) const {
        return Port == other.Port && Character == other.Character;
    }
};
void SimFossilRecordAccepted(SimFossil& sim, std::vector<SimFossilAcceptedCharacter>& record);

// The logged calls, oldest first.
std::vector<SimFossilCall> SimFossilCalls(const SimFossil& sim);
// The AX of each logged call as it came in: the function numbers in order.
std::vector<uint16_t> SimFossilCalledAX(const SimFossil& sim);

// Bytes arriving on the line, and the characters taken for sending on a
// port that have not gone out yet.
void SimFossilArriveText(SimFossil& sim, uint16_t port, const std::string& bytes);
std::string SimFossilPendingOutput(const SimFossil& sim, uint16_t port);
