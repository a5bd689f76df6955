#pragma once
// INT 14h with a copy of a driver already resident in front of the lower
// driver: the control call answers with ES:BX at the copy's port 0 record,
// whose name stands 879 bytes on, as both drivers answer it; every other
// call goes on to lower.  Each call's AX is added to calls, so that a test
// sees whether start-up went on past the control call.
#include <stdint.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "common/far_memory.h"
#include "common/port_control_record.h"
#include "common/register_frame.h"
#include "tests/platform/sim_interrupts.h"
#include "tests/platform/sim_memory.h"

inline void SimResidentCopyOnInt14(FarPtr record, const char* name, std::function<void(RegisterFrame&)> lower,
                                   std::vector<uint16_t>& calls) {
    std::memcpy(SimAt(FarAdvance(record, 879)), name, std::strlen(name) + 1);
    SimSetInterruptHandler(0x14, [record, lower = std::move(lower), &calls](RegisterFrame& pack) {
        calls.push_back(pack.AX);
        if (pack.AX == kControlCallAX) {
            pack.AX = kControlCallReplyAX;
            pack.BX = record.Offset;
            pack.ES = record.Segment;
            return;
        }
        lower(pack);
    });
}
