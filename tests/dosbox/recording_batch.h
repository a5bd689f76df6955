#pragma once
#include <string>
#include <utility>
#include <vector>

// The batch files of a run, the same on every platform.  RUN.BAT sets the
// environment and runs the commands; after a recorded command n
// (record=true) it has OUTn.TXT (standard output), ELn.TXT (errorlevel)
// and SCRn.TXT (the text screen), the screen cleared before it.
std::string RecordingBatch(const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::vector<std::pair<std::string, bool>>& commands);

// ELSAVE.BAT n: writes the errorlevel to ELn.TXT.  A GOTO ladder, since a
// redirect on an IF line truncates its file even when the IF is false
// (DOSBox); decimal, hundreds then tens then ones, and in a file of its
// own: FreeCOM rereads a batch file from the top for each GOTO, and
// 255 IFs in RUN.BAT itself cost FreeDOS about two seconds per command.
extern const char kErrorLevelRecorderName[];
std::string ErrorLevelRecorder();
