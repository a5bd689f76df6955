#pragma once
// The fixture's call log as FIXCTL LOG writes it, one line per call:
// "in AX BX CX DX BP SI DI DS ES FL out AX BX CX DX BP SI DI DS ES FL",
// each register four hexadecimal digits.
#include <sstream>
#include <string>
#include <vector>

enum LoggedRegister { kLogAX, kLogBX, kLogCX, kLogDX, kLogBP, kLogSI, kLogDI, kLogDS, kLogES, kLogFlags, kLogRegisters };

struct LoggedCall {
    std::string In[kLogRegisters];
    std::string Out[kLogRegisters];

    std::string Function() const { return In[kLogAX].substr(0, 2); }  // AH as it came
};

inline std::vector<LoggedCall> ParseFixtureLog(const std::string& output) {
    std::vector<LoggedCall> calls;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string in, out;
        LoggedCall call;
        words >> in;
        for (std::string& value : call.In) words >> value;
        words >> out;
        for (std::string& value : call.Out) words >> value;
        if (in == "in" && out == "out" && !call.Out[kLogFlags].empty()) calls.push_back(call);
    }
    return calls;
}
