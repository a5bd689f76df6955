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

}  // namespace tavrix
