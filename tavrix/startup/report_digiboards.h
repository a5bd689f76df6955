#pragma once
#include <stdint.h>

#include "tavrix/tavrix_state.h"

namespace tavrix {

// The ports that have a channel, as the DigiBoard driver's probe answer
// gives them: Count ports from First on.
struct ChannelRange {
    uint8_t First;
    uint8_t Count;
};

inline constexpr char kTavrixBanner[] = "TAVRIX V";

// Prints the banner, asks the DigiBoard driver below for its channels and
// boards (from the channel that the first command-line parameter names),
// and prints the summary and one line per board; the ports that have a
// channel go into the state.  False, after a line saying why, when the
// driver does not answer as expected or the first parameter names a
// channel beyond 24; nothing has been hooked then.
bool ReportDigiBoards(TavrixState& state);

// The same in two steps, so that start-up can look for a copy of itself
// between them: the banner, then the probe and the rest of the report.
void WriteTavrixBanner();
bool ReportDigiBoardProbe(TavrixState& state);

}  // namespace tavrix
