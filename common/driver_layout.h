#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/port_control_record.h"

// What another program may look for in either driver of this project,
// wherever it sits on INT 14h.  Both states open with the port table,
// followed by the lower-driver vector and the driver's name, zero-
// terminated; both INT 14h entries open with a short jump over the FOSSIL
// signature, and the word the jump skips after it holds the state's offset
// in the entry's segment.  So a driver is found from its entry alone, and
// from its state the driver below it.
constexpr uint16_t kStateLowerDriverOffset = kPortCount * sizeof(PortControlRecord);  // 875
constexpr uint16_t kStateNameOffset = kStateLowerDriverOffset + 4;                     // 879
constexpr uint16_t kStateNameSize = 7;                                                 // six letters and the zero

constexpr uint16_t kEntryStateCell = 2;            // word: the state's offset
constexpr uint16_t kEntrySignatureCell = 6;        // word 1954h, as the FOSSIL standard places it
constexpr uint16_t kEntryHighestFunctionCell = 8;  // byte: the highest function served
constexpr uint16_t kEntryHeaderSize = kEntryHighestFunctionCell + 1;
constexpr uint8_t kEntryShortJump = 0xEB;
constexpr uint16_t kFossilSignature = 0x1954;
// What an entry announces until start-up says otherwise: FOSSIL functions
// up to 1Bh, the information call.
constexpr uint8_t kHighestFossilFunction = 0x1B;

// Whether a driver's state opens as above.  Each state declares the three
// fields itself (tavrix's name is filled in by the compiler, xirvat's by
// start-up), and asserts this.
template <class State>
constexpr bool HasDriverStateLayout() {
    return offsetof(State, PortTable) == 0 && offsetof(State, LowerDriver) == kStateLowerDriverOffset &&
           offsetof(State, Identification) == kStateNameOffset && sizeof(State::Identification) == kStateNameSize;
}

// INT 14h, where both drivers sit.
constexpr uint8_t kSerialInterrupt = 0x14;

inline constexpr char kTavrixName[kStateNameSize] = "Tavrix";
inline constexpr char kXirvatName[kStateNameSize] = "Xirvat";
