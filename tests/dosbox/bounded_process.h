#pragma once
#include <string>
#include <vector>

// Starts a program under `timeout -k` (an emulator was seen to hang on a
// signal and ignore SIGTERM), with standard input from /dev/null and
// standard output and error into a log file, and waits for it.
struct ProcessEnd {
    bool Started = false;
    bool TimedOut = false;
    int ExitCode = -1;  // the program's own code when it ended by itself
    double Seconds = 0;
};

// environment: the whole environment of the child, "NAME=value" each.
ProcessEnd RunBounded(const std::vector<std::string>& command, int timeoutSeconds, const std::string& logPath,
                      const std::vector<std::string>& environment);

// This process's environment, without the entries whose names start with
// one of the prefixes.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& prefixes);
