#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program started under `timeout -k` (an emulator was seen to hang on a
// signal and ignore SIGTERM), with standard input from /dev/null and
// standard output and error into a log file.
struct ProcessEnd {
    bool Started = false;
    bool TimedOut = false;
    int ExitCode = -1;  // the program's own code when it ended by itself
    double Seconds = 0;
};

class BoundedProcess {
public:
    // environment: the whole environment of the child, "NAME=value" each.
    // False when timeout itself could not be started.
    bool Start(const std::vector<std::string>& command, int timeoutSeconds, const std::string& logPath,
               const std::vector<std::string>& environment);
    pid_t Pid() const { return pid_; }
    ProcessEnd Wait();

private:
    pid_t pid_ = 0;
    std::chrono::steady_clock::time_point start_;
};

ProcessEnd RunBounded(const std::vector<std::string>& command, int timeoutSeconds, const std::string& logPath,
                      const std::vector<std::string>& environment);

// This process's environment, without the entries whose names start with
// one of the prefixes.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& prefixes);

// True when an executable of that name is in a folder of PATH.
bool OnPath(const std::string& program);
