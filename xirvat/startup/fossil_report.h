#pragma once
#include "xirvat/xirvat_state.h"

namespace xirvat {

inline constexpr char kXirvatBanner[] = "XIRVAT V";

// The start-up report: the banner, the DEL keyword, and the FOSSIL
// driver's information block, asked for with the state's info buffer.
// False, after a message saying why, when no FOSSIL driver holds INT 14h
// or its answer cannot be trusted; nothing has been hooked for it then.
bool ReportFossilDriver(XirvatState& state);

// The same in two steps, so that start-up can look for a copy of itself
// between them: the banner, then the rest of the report.
void WriteXirvatBanner();
bool ReportFossilInformation(XirvatState& state);

}  // namespace xirvat
