// Instruction counts of INT 14h calls through the drivers, what the
// drivers keep resident, and how deep their private request stacks are
// used, measured in DOSBox and printed as Markdown (sessions in
// bench_sessions.cpp and bench_stack_sessions.cpp).
//
// Every session is one DOSBox run; the sessions run in parallel.  Each row
// is printed with its target; the missed ones are listed at the end.
// Exit code 0 when every target is met, 1 when one is missed, 2 when a
// measurement is missing.
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_plan.h"
#include "tests/dosbox/dosbox_harness.h"

namespace {

// Counts are printed with one decimal and carry up to a tenth of rounding
// (the PIT is read to about one instruction per burst), which moves with
// the session's layout: a figure within a tenth of its limit meets it.  A
// real change on a path costs at least one instruction per call.
constexpr double kResolution = 0.1 + 1e-9;

DosBoxRun CountingRun(const std::string& name, const std::vector<std::string>& programs) {
    DosBoxRun run(name);
    for (const std::string& program : programs) run.AddProgram(program);
    run.AddProgram("bench.com");
    run.AddProgram("memblks.com");
    run.SetDosVersion(5, 0);
    // Every instruction one cycle: emulated time counts instructions.
    run.SetConfig("cpu", "core", "normal");
    run.SetConfig("cpu", "cycles", "fixed 1000");
    run.SetTimeoutSeconds(600);
    return run;
}

struct Results {
    std::map<std::string, double> Counts;        // by label
    std::map<std::string, std::string> Blocks;  // MEMBLKS output by program
    bool TimedOut = false;
};

Results Measure(const Session& session, size_t index) {
    DosBoxRun run = CountingRun("Bench.Session" + std::to_string(index), session.Programs);
    for (const auto& [name, contents] : session.Files) run.AddFile(name, contents);
    for (const Step& step : session.Steps) {
        bool redirected = step.Line.find('>') != std::string::npos;
        std::string line = step.Line;
        if (!step.Label.empty()) line += " >> COUNTS.TXT";
        else if (!redirected) line += " > NUL";
        run.Command(line, false);
    }
    DosBoxResult result = run.Execute();
    Results results;
    results.TimedOut = result.TimedOut;
    std::istringstream lines(result.ReadFile("COUNTS.TXT"));
    for (std::string label, count; lines >> label >> count;) results.Counts[label] = std::stod(count);
    for (const Footprint& footprint : session.Footprints) {
        results.Blocks[footprint.Program] = result.ReadFile(footprint.Program + ".MEM");
    }
    return results;
}

// "TAVRIX 6144 bytes in 2 blocks" from MEMBLKS's last line; -1 if absent.
long FootprintBytes(const std::string& blocks, const std::string& program) {
    size_t at = blocks.rfind(program + " ");
    if (at == std::string::npos) return -1;
    return std::stol(blocks.substr(at + program.size() + 1));
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Decimals(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Report {
    bool Complete = true;
    std::vector<std::string> Missed;
};

// One row: its cells and the targets it meets.
void PrintCheck(const Session& session, const Results& results, const Check& check, Report& report) {
    double direct = 0;
    bool have = true;
    for (const std::string& label : check.Direct) {
        auto it = results.Counts.find(label);
        if (it == results.Counts.end()) have = false;
        else direct += it->second;
    }
    auto through = results.Counts.find(check.Through);
    if (through == results.Counts.end()) have = false;
    if (!have) {
        report.Complete = false;
        report.Missed.push_back(session.Title + ", " + check.Function + ": not measured");
        std::printf("| %s | %s | ? | ? | ? | ? | not measured |\n", check.Function.c_str(), check.LowerCalls.c_str());
        return;
    }
    double count = through->second;
    std::string directCell = check.Direct.empty() ? "-" : Fixed(direct);
    std::string resultCell, targetCell;
    // The row's figure in its own terms, and how far rounding may move it.
    double figure = count, resolution = kResolution;
    int decimals = 1;
    switch (check.Kind) {
        case Limit::Added:
            figure = count - direct;
            resultCell = Fixed(figure);
            targetCell = "adds at most " + Decimals(check.Most, 0);
            break;
        case Limit::Total:
            resultCell = "-";
            targetCell = "at most " + Decimals(check.Most, 0) + " in all";
            break;
        case Limit::Ratio:
            figure = count / direct;
            resolution = kResolution / direct;
            decimals = 3;
            resultCell = Decimals(figure, 2) + " of it";
            targetCell = "at most " + Decimals(check.Most, 2) + " of directly";
            break;
    }
    bool targeted = check.Most != kNoTarget;
    bool met = !targeted || figure <= check.Most + resolution;
    if (!targeted) targetCell = "none";
    std::string row = session.Title + ", " + check.Function;
    std::string shown = check.Kind == Limit::Total ? Fixed(count) : resultCell;
    if (!met) report.Missed.push_back(row + ": " + shown + " (" + targetCell + ")");
    std::string beforeCell = "-";
    if (check.Before > 0) {
        beforeCell = Decimals(check.Before, decimals);
        if (figure > check.Before + resolution) {
            beforeCell += " missed";
            report.Missed.push_back(row + ": " + Decimals(figure, decimals) + " (at most " +
                                    Decimals(check.Before, decimals) + " as before)");
        }
    }
    std::printf("| %s | %s | %s | %s | %s | %s%s | %s |\n", check.Function.c_str(), check.LowerCalls.c_str(),
                directCell.c_str(), Fixed(count).c_str(), resultCell.c_str(), targetCell.c_str(), met ? "" : " missed",
                beforeCell.c_str());
}

void PrintSession(const Session& session, const Results& results, Report& report) {
    if (results.TimedOut) {
        report.Complete = false;
        report.Missed.push_back(session.Title + ": DOSBox timed out");
    }
    std::printf("\n#### %s\n\n", session.Title.c_str());
    std::printf("| Function | Lower calls | Directly | Through the driver | Added | Target | As before, at most |\n");
    std::printf("|---|---|---:|---:|---:|---|---:|\n");
    for (const Check& check : session.Checks) PrintCheck(session, results, check, report);
    for (const Footprint& footprint : session.Footprints) {
        auto blocks = results.Blocks.find(footprint.Program);
        long bytes = blocks == results.Blocks.end() ? -1 : FootprintBytes(blocks->second, footprint.Program);
        if (bytes < 0) {
            report.Complete = false;
            report.Missed.push_back(session.Title + ", resident footprint of " + footprint.Program + ": not found");
            continue;
        }
        bool met = bytes <= footprint.MostBytes;
        if (!met) {
            report.Missed.push_back(footprint.Program + " resident: " + std::to_string(bytes) + " bytes (at most " +
                                    std::to_string(footprint.MostBytes) + ")");
        }
        std::printf("\n| Resident footprint | bytes | target |\n|---|---:|---:|\n| %s (PSP, program and environment) | "
                    "%ld | at most %ld%s |\n",
                    footprint.Program.c_str(), bytes, footprint.MostBytes, met ? "" : " missed");
        std::printf("\nMemory blocks of %s:\n\n```\n%s```\n", footprint.Program.c_str(), blocks->second.c_str());
    }
}

// RequestStacksStart and RequestStacksEnd from the driver's map file, as
// "$hhhh" for STKDEPTH's command line; empty when not found.
std::string StackBounds(const std::string& driver) {
    std::string map = DosProgramPath(driver + ".com");
    map.replace(map.size() - 4, 4, ".map");
    std::ifstream file(map);
    std::string start, end;
    for (std::string address, name; file >> address;) {
        if (address.size() < 6 || address.rfind("0x", 0) != 0 || !(file >> name)) continue;
        std::string hex = "$" + address.substr(address.size() - 4);
        if (name == "RequestStacksStart") start = hex;
        if (name == "RequestStacksEnd") end = hex;
    }
    if (start.empty() || end.empty()) return "";
    return start + " " + end;
}

// "level N bytes of 256" lines of STKDEPTH SHOW.
std::string MeasureStacks(const StackSession& session, size_t index) {
    std::string bounds = StackBounds(session.Driver);
    if (bounds.empty()) return "";
    std::vector<std::string> programs = session.Programs;
    programs.push_back("stkdepth.com");
    DosBoxRun run = CountingRun("Bench.Stacks" + std::to_string(index), programs);
    // The traffic needs no exact counts; the break wait passes sooner.
    run.SetConfig("cpu", "cycles", "fixed 20000");
    for (const std::string& line : session.Before) run.Command(line + " > NUL", false);
    run.Command("STKDEPTH FILL " + bounds + " > NUL", false);
    for (const std::string& line : session.Traffic) {
        run.Command(line.find('>') == std::string::npos ? line + " > NUL" : line, false);
    }
    run.Command("STKDEPTH SHOW " + bounds + " > STACKS.TXT", false);
    DosBoxResult result = run.Execute();
    if (result.TimedOut) return "";
    return result.ReadFile("STACKS.TXT");
}

void PrintStacks(const std::vector<std::string>& shown, Report& report) {
    std::printf("\n#### Deepest use of the private request stacks\n\n");
    std::printf("| Traffic | level 1 (outer request) | level 2 (nested request) |\n|---|---:|---:|\n");
    const std::vector<StackSession>& sessions = StackSessions();
    for (size_t i = 0; i < sessions.size(); ++i) {
        std::istringstream lines(shown[i]);
        std::map<int, std::string> levels;
        for (std::string word, of, size; lines >> word;) {
            int level;
            std::string bytes;
            if (word != "level" || !(lines >> level >> bytes >> of >> size)) break;
            levels[level] = bytes + " of " + size + " bytes";
        }
        if (levels.size() != 2) {
            report.Complete = false;
            report.Missed.push_back(sessions[i].Title + ": stack use not measured");
        }
        std::printf("| %s | %s | %s |\n", sessions[i].Title.c_str(), levels.count(1) ? levels[1].c_str() : "?",
                    levels.count(2) ? levels[2].c_str() : "?");
    }
}

}  // namespace

int main() {
    const std::vector<Session>& sessions = BenchSessions();
    const std::vector<StackSession>& stackSessions = StackSessions();
    std::vector<std::future<Results>> counting;
    for (size_t i = 0; i < sessions.size(); ++i) {
        counting.push_back(std::async(std::launch::async, Measure, std::cref(sessions[i]), i));
    }
    std::vector<std::future<std::string>> stacks;
    for (size_t i = 0; i < stackSessions.size(); ++i) {
        stacks.push_back(std::async(std::launch::async, MeasureStacks, std::cref(stackSessions[i]), i));
    }

    Report report;
    std::printf("Instructions per INT 14h call (DOSBox, normal core, fixed 1000 cycles; %d calls each unless a row "
                "says otherwise).  Directly: the lower calls the function makes, each issued straight to the lower "
                "driver with the registers the driver passes, summed.\n",
                kCallsPerMeasurement);
    for (size_t i = 0; i < sessions.size(); ++i) PrintSession(sessions[i], counting[i].get(), report);
    std::vector<std::string> shown;
    for (auto& future : stacks) shown.push_back(future.get());
    PrintStacks(shown, report);

    if (report.Missed.empty()) {
        std::printf("\nEvery target met.\n");
        return 0;
    }
    std::printf("\nMissed (%zu):\n\n", report.Missed.size());
    for (const std::string& line : report.Missed) std::printf("- %s\n", line.c_str());
    return report.Complete ? 1 : 2;
}
