#pragma once
#include <stddef.h>
#include <stdint.h>

// How a driver serves one function number on a port in its translation
// mode.  Each driver lists its routes in one table (tavrix/routes.h,
// xirvat/routes.h); RequestEntry follows it, and the build turns the
// routes the DOS entry can serve by itself into the constants the entry's
// assembly reads (the drivers' dos/state_offsets.cpp), so that the two
// cannot disagree on which function goes where.
enum class Route : uint8_t {
    Handler,            // answered by its handler in the driver's function table
    BusyHandler,        // the same, called directly, and past the DOS entry's tests of the other routes
    HandOn,             // the function bit recorded, then the request handed on as it stands
    LowerCallClearAH,   // one lower call with the request as it stands; the answer is its AL, with AH := 00h
    Held,               // the character held for the next block write; refused when nested
    CountedStatus,      // a status poll that counts towards the flush rule, answered by its handler
    RefusedWhenNested,  // answered by its handler, refused while another request is inside
};

// The function numbers (below 32) whose route is route, one bit each.
template <size_t N>
constexpr uint32_t RouteMask(const Route (&routes)[N], Route route) {
    static_assert(N <= 32, "a mask holds 32 functions");
    uint32_t mask = 0;
    for (size_t function = 0; function < N; ++function) {
        if (routes[function] == route) mask |= uint32_t{1} << function;
    }
    return mask;
}

// Whether a function is on a route whose mask is known at compile time:
// one comparison per function on the route, never a table or a shifted
// mask in the resident image.
template <uint32_t Mask, unsigned First = 0>
[[gnu::always_inline]] inline bool OnRoute(unsigned function) {
    if constexpr (First == 32 || (Mask >> First) == 0) {
        return false;
    } else if constexpr ((Mask >> First & 1) != 0) {
        return function == First || OnRoute<Mask, First + 1>(function);
    } else {
        return OnRoute<Mask, First + 1>(function);
    }
}

// The same as one test of the mask, smaller where a route has many
// functions and none of them is on a busy path.
constexpr bool InRouteMask(uint32_t mask, unsigned function) { return function < 32 && (mask >> function & 1); }

// The highest function number in a set of route masks, for the entry's
// one test that sends every higher number past its routes; 0 for none.
constexpr unsigned HighestRouted(uint32_t mask) {
    unsigned highest = 0;
    for (unsigned function = 0; function < 32; ++function) {
        if (mask >> function & 1) highest = function;
    }
    return highest;
}
