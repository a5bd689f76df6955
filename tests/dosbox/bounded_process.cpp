#include "tests/dosbox/bounded_process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

extern char** environ;

bool BoundedProcess::Start(const std::vector<std::string>& command, int timeoutSeconds, const std::string& logPath,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> args = {"timeout", "-k", "5", std::to_string(timeoutSeconds)};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = environment;
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    start_ = std::chrono::steady_clock::now();
    int spawned = posix_spawnp(&pid_, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) pid_ = 0;
    return spawned == 0;
}

ProcessEnd BoundedProcess::Wait() {
    ProcessEnd end;
    if (pid_ == 0) return end;
    end.Started = true;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    end.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (WIFEXITED(status)) {
        end.ExitCode = WEXITSTATUS(status);
        // 124: timeout ended it; 137: it had to be killed.
        end.TimedOut = end.ExitCode == 124 || end.ExitCode == 137;
    }
    return end;
}

ProcessEnd RunBounded(const std::vector<std::string>& command, int timeoutSeconds, const std::string& logPath,
                      const std::vector<std::string>& environment) {
    BoundedProcess process;
    process.Start(command, timeoutSeconds, logPath, environment);
    return process.Wait();
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool drop = false;
        for (const std::string& prefix : prefixes) drop = drop || entry.rfind(prefix, 0) == 0;
        if (!drop) kept.push_back(entry);
    }
    return kept;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}
