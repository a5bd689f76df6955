#pragma once
#include "common/routes.h"

namespace xirvat {

// The DigiBoard-style functions that are not simply answered by their
// handler, by number; every number beyond the table is.
constexpr Route kRoutes[] = {
    Route::Handler,            // 00h
    Route::Held,               // 01h: the interrupted request may be changing the held characters
    Route::BusyHandler,        // 02h: one request per character received
    Route::CountedStatus,      // 03h
    Route::Handler,            // 04h
    Route::Handler,            // 05h
    Route::Handler,            // 06h
    Route::RefusedWhenNested,  // 07h: BreakStartTicks, and a break wait in an interrupt handler may never see the clock move
    Route::Handler,            // 08h
    Route::Handler,            // 09h
    Route::RefusedWhenNested,  // 0Ah: the info buffer
    Route::Handler,            // 0Bh
    Route::Handler,            // 0Ch
    Route::Handler,            // 0Dh
    Route::Handler,            // 0Eh
    Route::Handler,            // 0Fh
    Route::Handler,            // 10h
    Route::Handler,            // 11h
    Route::RefusedWhenNested,  // 12h: the info buffer
};

constexpr uint32_t kHeldFunctions = RouteMask(kRoutes, Route::Held);
constexpr uint32_t kCountedStatusFunctions = RouteMask(kRoutes, Route::CountedStatus);
constexpr uint32_t kBusyHandlerFunctions = RouteMask(kRoutes, Route::BusyHandler);
constexpr uint32_t kRefusedWhenNestedFunctions = RouteMask(kRoutes, Route::RefusedWhenNested) | kHeldFunctions;

// Every route in the table is one that RequestEntry, and where it serves
// the route itself the DOS entry, knows.
static_assert((RouteMask(kRoutes, Route::Handler) | kBusyHandlerFunctions | RouteMask(kRoutes, Route::Held) | RouteMask(kRoutes, Route::CountedStatus) |
                  RouteMask(kRoutes, Route::RefusedWhenNested)) ==
                  (uint32_t{1} << (sizeof kRoutes / sizeof kRoutes[0])) - 1,
              "no route the driver does not serve");

}  // namespace xirvat
