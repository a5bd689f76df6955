#pragma once
// CHIRRUP's calls through the register record its status and DTR tests
// share, found in a fixture's call log.  The fixture sees them as the
// driver above it passes them down: FOSSIL calls from FOSSFIX's point of
// view, DigiBoard driver calls from DIGIFIX's under TAVRIX.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/fixture_log.h"

struct ChirrupLogView {
    std::string WriteBlock;  // the function of a block write, as logged
    std::string LowerDtr;    // AX of the call that lowers DTR
    std::string RaiseDtr;    // AX of the call that raises it
};

inline std::string Hex4(size_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04zX", value);
    return text;
}

// In log order: every DTR call, and each status call, which is the status
// request written between the status test's heading and its register line
// (the carrier tests around it are status requests too).
inline std::vector<LoggedCall> SharedRecordCalls(const std::vector<LoggedCall>& log, const ChirrupLogView& view) {
    const std::string headingLength = Hex4(chirrup_script::kLineStatusIntro.size());
    const std::string lineLength =
        Hex4(chirrup_script::StatusLine("0000", "0000", "0000", "0000", "0000", "0000", "0000").size());
    auto isWrite = [&](size_t i, const std::string& length) {
        return i < log.size() && log[i].Function() == view.WriteBlock && log[i].In[kLogCX] == length;
    };
    std::vector<LoggedCall> calls;
    for (size_t i = 0; i < log.size(); ++i) {
        const LoggedCall& call = log[i];
        bool dtr = call.In[kLogAX] == view.LowerDtr || call.In[kLogAX] == view.RaiseDtr;
        bool status = call.Function() == "03" && i > 0 && isWrite(i - 1, headingLength) && isWrite(i + 1, lineLength);
        if (dtr || status) calls.push_back(call);
    }
    return calls;
}

inline bool IsStatusCall(const LoggedCall& call) { return call.Function() == "03"; }

// The register line CHIRRUP shows for a status call the driver answered so.
inline std::string StatusLineOf(const LoggedCall& call) {
    const std::string* out = call.Out;
    return chirrup_script::StatusLine(out[kLogAX], out[kLogBX], out[kLogCX], out[kLogDX], out[kLogDS], out[kLogES],
                                      out[kLogSI]);
}
