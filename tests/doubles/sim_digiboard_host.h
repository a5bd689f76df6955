#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "common/far_memory.h"
#include "tests/doubles/sim_digiboard.h"

// Host-only conveniences around the simulated DigiBoard driver for tests.

// Makes the sim the lower driver reached through vector (CallLower and
// SimPassThrough).
void SimDigiBoardAttach(SimDigiBoard& sim, FarPtr vector);

// The logged calls, oldest first.
std::vector<SimDigiCall> SimDigiBoardCalls(const SimDigiBoard& sim);
// The AX of each logged call as it came in.
std::vector<uint16_t> SimDigiBoardCalledAX(const SimDigiBoard& sim);

// Every character that leaves for the line through LineRate, appended to
// text.
void SimDigiBoardRecordLine(SimDigiBoard& sim, std::string& text);

// Bytes arriving on the line, and the contents of a channel's buffers.
void SimDigiBoardArriveText(SimDigiBoard& sim, uint16_t channel, const std::string& bytes);
std::string SimDigiBoardPendingOutput(const SimDigiBoard& sim, uint16_t channel);
std::string SimDigiBoardPendingInput(const SimDigiBoard& sim, uint16_t channel);
