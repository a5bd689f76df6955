#include "xirvat/startup/fossil_detect.h"

#include "common/driver_layout.h"
#include "resident/interrupt_slots.h"

namespace xirvat {

namespace {
constexpr uint8_t kManagerSerialSlot = 6;  // the manager's INT 14h wrapper, DOS 10 and up
constexpr uint8_t kInformationFunction = 0x1B;
// The report shows the fields from offset 00h up to the word at 0Eh.
constexpr uint16_t kBytesShown = 0x10;
}  // namespace

FarPtr FossilDriverEntry() {
    const InterruptSlot& wrapper = InterruptSlotTable[kManagerSerialSlot - 1];
    if (wrapper.InUse && wrapper.Vector == 0x14) return wrapper.Previous;
    return FarReadPointer(FarPtr{0x14 * 4, 0});
}

FarPtr HighestFunctionCell(FarPtr entry) { return FarAdvance(entry, kEntryHighestFunctionCell); }

FossilPresence CheckFossilSignature(FarPtr entry) {
    if (IsNull(entry) || FarReadWord(FarAdvance(entry, kEntrySignatureCell)) != kFossilSignature) return FossilPresence::NoSignature;
    if (FarReadByte(HighestFunctionCell(entry)) < kInformationFunction) return FossilPresence::NoInformationCall;
    return FossilPresence::Present;
}

bool InformationBlockValid(uint16_t bytesWritten, uint16_t offered, FarPtr block) {
    if (bytesWritten < kBytesShown || bytesWritten > offered) return false;
    return FarReadWord(block) >= kBytesShown;
}

}  // namespace xirvat
