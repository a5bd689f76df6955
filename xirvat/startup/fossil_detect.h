#pragma once
#include <stdint.h>

#include "common/far_memory.h"

namespace xirvat {

// Whether what holds INT 14h is a FOSSIL driver xirvat can stand on, and
// whether its answer to the information call can be trusted.  The report
// follows the identification pointer of the block, so a block that no
// driver filled must never reach it.

enum class FossilPresence : uint8_t {
    Present,
    NoSignature,          // no 1954h at offset 6 of the INT 14h entry
    NoInformationCall,    // a FOSSIL driver whose highest function is below 1Bh
};

// The INT 14h handler below the resident manager's own INT 14h wrapper,
// which sits on top on DOS versions 10 and up.
FarPtr FossilDriverEntry();

// Looks for the FOSSIL signature at the entry: the word 1954h at offset 6
// and the highest function number at offset 8.
FossilPresence CheckFossilSignature(FarPtr entry);
FarPtr HighestFunctionCell(FarPtr entry);

// The information call's answer: AX, the count of bytes the driver wrote
// into a buffer offered with `offered` bytes, and the block's own size
// field must both cover every field the report shows.
bool InformationBlockValid(uint16_t bytesWritten, uint16_t offered, FarPtr block);

}  // namespace xirvat
