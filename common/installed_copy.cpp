#include "common/installed_copy.h"

#include "common/far_memory.h"
#include "common/port_control_record.h"
#include "common/register_pack.h"

namespace {
constexpr uint8_t kNoChange = 0x04;
// A driver's data lies in its image, after the PSP's fields that DOS uses:
// the drivers' resident part runs from 5Ch, over the FCBs and command tail.
constexpr uint16_t kPspFieldBytes = 0x5C;
}

bool SameDriverInstalled(const char* name, uint16_t nameOffset) {
    RegisterPack call{};
    call.AX = kControlCallAX;
    call.BL = kNoChange;
    call.DX = 0;
    SoftwareInterrupt(0x14, call);
    if (call.AX != kControlCallReplyAX) return false;

    // Port 0's record must leave room for the name behind it in the same
    // segment: the bytes are read only where such a state could lie.
    uint16_t length = 0;
    while (name[length]) ++length;
    uint32_t end = uint32_t{call.BX} + nameOffset + length + 1;
    if (call.BX < kPspFieldBytes || end > 0x10000) return false;
    FarPtr at{static_cast<uint16_t>(call.BX + nameOffset), call.ES};
    for (uint16_t i = 0; i <= length; ++i) {
        if (FarReadByte(FarAdvance(at, i)) != static_cast<uint8_t>(name[i])) return false;
    }
    return true;
}
