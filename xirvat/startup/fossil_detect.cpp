/*
 * Judges a FOSSIL driver in two stages: first by the signature and highest function byte in its
 * entry code, read without calling it, then by its answer to the information call.
 */
#include "xirvat/startup/fossil_detect.h"

#include "common/driver_layout.h"
#include "resident/interrupt_slots.h"
#include "resident/resident_manager.h"
#include "xirvat/fossil_operations.h"

namespace xirvat {

namespace {
constexpr uint8_t kInformationFunction = kFossilDriverInfo;
// The report shows the fields from offset 00h up to the word at 0Eh.
constexpr uint16_t kBytesShown = 0x10;
}  // namespace

FarPtr FossilDriverEntry() { return HandlerBelowSlot(kManagerSerialSlot, kSerialInterrupt); }

FarPtr HighestFunctionCell(FarPtr entry) { return FarAdvance(entry, kEntryHighestFunctionCell); }

FossilPresence CheckFossilSignature(FarPtr entry) {
    // The null test comes first, so nothing is read through an empty vector.
    if (IsNull(entry) || FarReadWord(FarAdvance(entry, kEntrySignatureCell)) != kFossilSignature) return FossilPresence::NoSignature;
    if (FarReadByte(HighestFunctionCell(entry)) < kInformationFunction) return FossilPresence::NoInformationCall;
    return FossilPresence::Present;
}

bool InformationBlockValid(uint16_t bytesWritten, uint16_t offered, FarPtr block) {
    // With 19 bytes offered, counts from 16 to 19 pass; an AX still holding 1B00h is far above 19
    // and fails.
    if (bytesWritten < kBytesShown || bytesWritten > offered) return false;
    return FarReadWord(block) >= kBytesShown;
}

}  // namespace xirvat
