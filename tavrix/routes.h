#pragma once
#include "common/routes.h"

namespace tavrix {

// The FOSSIL functions that are not translated by a handler, by number;
// every number beyond the table is.
constexpr Route kRoutes[] = {
    Route::Handler,           // 00h
    Route::HandOn,            // 01h transmit, waiting: the DigiBoard driver's own, same number and answer
    Route::LowerCallClearAH,  // 02h receive: DigiBoard 02h, and FOSSIL callers take AH as part of the character
    Route::HandOn,            // 03h status: the DigiBoard driver's own, same number and answer
};

constexpr uint32_t kHandOnFunctions = RouteMask(kRoutes, Route::HandOn);
constexpr uint32_t kLowerCallClearAHFunctions = RouteMask(kRoutes, Route::LowerCallClearAH);

// Every route in the table is one that RequestEntry, and where it serves
// the route itself the DOS entry, knows.
static_assert((RouteMask(kRoutes, Route::Handler) | RouteMask(kRoutes, Route::HandOn) | RouteMask(kRoutes, Route::LowerCallClearAH)) ==
                  (uint32_t{1} << (sizeof kRoutes / sizeof kRoutes[0])) - 1,
              "no route the driver does not serve");

}  // namespace tavrix
