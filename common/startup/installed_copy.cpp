#include "common/installed_copy.h"

#include "common/driver_layout.h"
#include "common/port_control_record.h"
#include "common/software_interrupt.h"

namespace {
constexpr uint8_t kNoChange = 0x04;
// A driver's data lies in its image, after the PSP's fields that DOS uses:
// the drivers' resident part runs from 5Ch, over the FCBs and command tail.
constexpr uint16_t kPspFieldBytes = 0x5C;

bool NameAt(FarPtr at, const char* name) {
    for (uint16_t i = 0; i < kStateNameSize; ++i) {
        if (FarReadByte(FarAdvance(at, i)) != static_cast<uint8_t>(name[i])) return false;
    }
    return true;
}

bool SameName(const char* a, const char* b) {
    for (uint16_t i = 0; i < kStateNameSize; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}
}  // namespace

const char* DriverNameAtState(FarPtr state) {
    if (state.Offset < kPspFieldBytes || uint32_t{state.Offset} + kStateNameOffset + kStateNameSize > 0x10000) {
        return nullptr;
    }
    FarPtr name = FarAdvance(state, kStateNameOffset);
    if (NameAt(name, kTavrixName)) return kTavrixName;
    if (NameAt(name, kXirvatName)) return kXirvatName;
    return nullptr;
}

bool DriverStateAtEntry(FarPtr entry, FarPtr& state) {
    if (entry.Offset > 0x10000 - (kEntrySignatureCell + 2)) return false;
    if (FarReadByte(entry) != kEntryShortJump) return false;
    if (FarReadWord(FarAdvance(entry, kEntrySignatureCell)) != kFossilSignature) return false;
    FarPtr found{FarReadWord(FarAdvance(entry, kEntryStateCell)), entry.Segment};
    if (!DriverNameAtState(found)) return false;
    state = found;
    return true;
}

bool SameDriverInstalled(const char* name) {
    RegisterFrame call{};
    call.AX = kControlCallAX;
    call.BL = kNoChange;
    call.DX = 0;
    SoftwareInterrupt(kSerialInterrupt, call);
    if (call.AX != kControlCallReplyAX) return false;

    // Port 0's record opens the state.
    FarPtr state{call.BX, call.ES};
    for (uint8_t links = 0;; ++links) {
        const char* found = DriverNameAtState(state);
        if (!found) return false;
        if (SameName(found, name)) return true;
        if (links == kMostDriverLinks) return false;
        FarPtr lower = FarReadPointer(FarAdvance(state, kStateLowerDriverOffset));
        if (!DriverStateAtEntry(lower, state)) return false;
    }
}
