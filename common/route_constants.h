#pragma once
#include <stdint.h>

// The highest function number in a set of route masks, for the entry's
// one test that sends every higher number past its routes; 0 for none.
constexpr unsigned HighestRouted(uint32_t mask) {
    unsigned highest = 0;
    for (unsigned function = 0; function < 32; ++function) {
        if (mask >> function & 1) highest = function;
    }
    return highest;
}
