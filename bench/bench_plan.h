#pragma once
// What the bench measures: DOSBox sessions of steps, some of which count
// one INT 14h call with BENCH, and the checks that compare the counts.
#include <map>
#include <string>
#include <vector>

constexpr int kCallsPerMeasurement = 200;

// One line of a session's batch file.  A counted step runs BENCH with a
// label, a number of calls and the registers AX BX CX DX (BENCH's syntax:
// $hex, decimal, or BUF for BENCH's buffer offset); its count is kept
// under the label.
struct Step {
    std::string Line;
    std::string Label;  // empty: a plain command, its output dropped
};

Step Run(const std::string& line);
Step Count(const std::string& label, const std::string& registers, int calls = kCallsPerMeasurement);

enum class Limit {
    Added,  // through the driver, at most Most over the sum of the direct counts
    Total,  // through the driver, at most Most in all
    Ratio,  // through the driver, at most Most times the sum of the direct counts
};

// Most for a row that is printed but held to no target (only to Before).
constexpr double kNoTarget = -1;

// One row of a table: a call through a driver against the lower calls it
// makes, each counted directly against the same lower driver.
struct Check {
    std::string Function;
    std::string LowerCalls;            // in words, for the table
    std::vector<std::string> Direct;   // labels, summed
    std::string Through;               // label
    Limit Kind;
    double Most;
    // The row's figure at the last accepted measurement, in the row's own
    // terms (instructions added, in all, or the ratio): nothing may get
    // slower.  Zero for none.
    double Before = 0;
};

// What a resident program keeps, from MEMBLKS output the session left in
// PROGRAM.MEM.
struct Footprint {
    std::string Program;
    long MostBytes;
};

struct Session {
    std::string Title;
    std::vector<std::string> Programs;  // besides BENCH and MEMBLKS
    std::map<std::string, std::string> Files;
    std::vector<Step> Steps;
    std::vector<Check> Checks;
    std::vector<Footprint> Footprints;
};

const std::vector<Session>& BenchSessions();

// The deepest use of a driver's private request stacks under traffic.
struct StackSession {
    std::string Title;
    std::string Driver;  // the .COM name without extension, lower case
    std::vector<std::string> Programs;
    std::vector<std::string> Before;   // loading and switching, before the stacks are filled
    std::vector<std::string> Traffic;  // after
};

const std::vector<StackSession>& StackSessions();
