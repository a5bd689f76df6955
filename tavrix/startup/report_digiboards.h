#pragma once

namespace tavrix {

// Prints the banner, asks the DigiBoard driver below for its channels and
// boards (from the channel that the first command-line parameter names),
// and prints the summary and one line per board.  When the driver does not
// answer as expected, the program ends here with exit code 2, before
// anything is hooked.
void ReportDigiBoards();

// The same in two steps, so that start-up can look for a copy of itself
// between them: the banner, then the probe and the rest of the report.
void WriteTavrixBanner();
void ReportDigiBoardProbe();

}  // namespace tavrix
