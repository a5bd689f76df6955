// Instruction counts of INT 14h calls through the drivers, and what the
// drivers keep resident, measured in DOSBox and printed as Markdown.
//
// Each table is one DOSBox session: a driver fixture is loaded, then the
// stages follow one another (each may load or switch something), and in
// every stage BENCH measures every row's call.  A table with a baseline
// stage also shows what each other stage adds to it.  Adding rows or a
// table for another driver needs nothing else.
//
// Exit code 0 when every target is met, 1 when one is missed, 2 when a
// measurement is missing.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

constexpr int kCallsPerMeasurement = 200;

// One call that BENCH repeats: its name in the table, its AX, BX, CX, DX
// (ES:DI is BENCH's buffer), and how many times.
struct Row {
    std::string Function;
    uint16_t AX, BX, CX, DX;
    int Calls = kCallsPerMeasurement;
};

// A state of the machine: the commands that lead to it from the stage
// before, and the column its counts go into.
struct Stage {
    std::string Column;
    std::vector<std::string> Commands;
};

// The resident footprint of a program after the stage that loads it.
struct Footprint {
    std::string Program;  // the name in its memory block
    size_t AfterStage;
    long MostBytes;
};

struct Table {
    std::string Title;
    std::vector<std::string> Programs;  // the .COM files the session needs
    std::vector<std::string> SetUp;     // before the first stage
    std::vector<Stage> Stages;          // the first is the baseline
    std::vector<Row> Rows;
    // The target for the second stage over the baseline; below zero, the
    // second stage must cost less (counts have one decimal).
    double MostAddedByStage1;
    std::vector<Footprint> Footprints;
};

const std::vector<Table> kTables = {
    {"tavrix over DIGIFIX",
     {"digifix.com", "tavrix.com", "portmode.com", "fixctl.com"},
     {"DIGIFIX",
      // Port 0's line takes every character before each call, so sending
      // never meets a full buffer.
      "FIXCTL OPTION 0 2 65535",
      // DIGIFIX logs its first calls only: fill the log, so that none of
      // the measured calls is logged.
      "BENCH warmup 200 $0300 0 0 0"},
     {{"DIGIFIX directly", {}},
      {"tavrix, pass-through", {"TAVRIX"}},
      {"tavrix, FOSSIL mode", {"PORTMODE 0 FOSSIL"}}},
     {{"03h status", 0x0300, 0, 0, 0},
      {"01h send a character", 0x0141, 0, 0, 0},
      {"0Ch look ahead", 0x0C00, 0, 0, 0},
      {"19h write 64 bytes", 0x1900, 0, 64, 0},
      {"1Bh driver information", 0x1B00, 0, 19, 0}},
     13.0,
     {{"TAVRIX", 1, 5120}}},
    {"xirvat over FOSSFIX, pass-through",
     {"fossfix.com", "xirvat.com", "fixctl.com"},
     {"FOSSFIX",
      // FOSSFIX logs its first 400 calls only, and keeps what it sends
      // until its pool is full: each stage starts from the same state.
      "BENCH warmup 400 $0300 0 0 0"},
     {{"FOSSFIX directly", {}},
      {"xirvat, pass-through", {"XIRVAT", "FIXCTL CLEAR", "BENCH warmup 400 $0300 0 0 0"}}},
     {{"03h status", 0x0300, 0, 0, 0},
      {"01h send a character", 0x0141, 0, 0, 0},
      {"0Ch look ahead", 0x0C00, 0, 0, 0},
      {"19h write 64 bytes", 0x1900, 0, 64, 0},
      {"1Bh driver information", 0x1B00, 0, 19, 0}},
     13.0,
     {{"XIRVAT", 1, 11264}}},
    // The same registers are a FOSSIL transmit for the fixture and a
    // DigiBoard-style one for xirvat, which holds the characters and
    // hands them on 241 at a time: in 1,000 calls four block writes, the
    // last 36 characters still held.
    {"xirvat, DigiBoard-style characters against FOSSIL ones",
     {"fossfix.com", "xirvat.com", "portmode.com", "fixctl.com"},
     {"FOSSFIX", "BENCH warmup 400 $0300 0 0 0"},
     {{"FOSSFIX directly", {}},
      {"xirvat, DigiBoard mode", {"XIRVAT", "PORTMODE 0 DIGI", "FIXCTL CLEAR", "BENCH warmup 400 $0300 0 0 1"}}},
     {{"01h send a character, 1,000 times", 0x0141, 0, 0, 0, 1000}},
     -0.1,
     {}},
};

std::string Hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", value);
    return text;
}

std::string Label(size_t stage, size_t row) { return "S" + std::to_string(stage) + "R" + std::to_string(row); }

struct Results {
    std::map<std::string, double> Counts;        // by label
    std::map<std::string, std::string> Blocks;  // MEMBLKS output by program
    bool Complete = true;
};

Results Measure(const Table& table, size_t index) {
    DosBoxRun run("Bench.Table" + std::to_string(index));
    for (const std::string& program : table.Programs) run.AddProgram(program);
    run.AddProgram("bench.com");
    run.AddProgram("memblks.com");
    run.SetDosVersion(5, 0);
    // Every instruction one cycle: emulated time counts instructions.
    run.SetConfig("cpu", "core", "normal");
    run.SetConfig("cpu", "cycles", "fixed 1000");
    run.SetTimeoutSeconds(600);
    for (const std::string& line : table.SetUp) run.Command(line + " > NUL", false);
    for (size_t s = 0; s < table.Stages.size(); ++s) {
        for (const std::string& line : table.Stages[s].Commands) run.Command(line + " > NUL", false);
        for (size_t r = 0; r < table.Rows.size(); ++r) {
            const Row& row = table.Rows[r];
            run.Command("BENCH " + Label(s, r) + " " + std::to_string(row.Calls) + " " + Hex(row.AX) + " " +
                            Hex(row.BX) + " " + Hex(row.CX) + " " + Hex(row.DX) + " >> COUNTS.TXT",
                        false);
        }
        for (const Footprint& footprint : table.Footprints) {
            if (footprint.AfterStage == s) run.Command("MEMBLKS " + footprint.Program + " > " + footprint.Program + ".MEM", false);
        }
    }
    DosBoxResult result = run.Execute();
    Results results;
    if (result.TimedOut) {
        std::fprintf(stderr, "%s: DOSBox timed out\n", table.Title.c_str());
        results.Complete = false;
    }
    std::istringstream lines(result.ReadFile("COUNTS.TXT"));
    for (std::string label, count; lines >> label >> count;) results.Counts[label] = std::stod(count);
    for (const Footprint& footprint : table.Footprints) {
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

std::string Count(const Results& results, const std::string& label, bool& complete) {
    auto it = results.Counts.find(label);
    if (it == results.Counts.end()) {
        complete = false;
        return "?";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", it->second);
    return text;
}

}  // namespace

int main() {
    bool complete = true;
    bool met = true;
    std::vector<Results> all;
    for (size_t t = 0; t < kTables.size(); ++t) all.push_back(Measure(kTables[t], t));

    std::printf("Instructions per INT 14h call (DOSBox, normal core, fixed 1000 cycles; %d calls each unless a row "
                "says otherwise)\n",
                kCallsPerMeasurement);
    for (size_t t = 0; t < kTables.size(); ++t) {
        const Table& table = kTables[t];
        const Results& results = all[t];
        complete = complete && results.Complete;
        std::printf("\n### %s\n\n| Function |", table.Title.c_str());
        for (const Stage& stage : table.Stages) std::printf(" %s |", stage.Column.c_str());
        std::printf(" %s adds |\n|---|", table.Stages.size() > 1 ? table.Stages[1].Column.c_str() : "");
        for (size_t s = 0; s <= table.Stages.size(); ++s) std::printf("---:|");
        std::printf("\n");
        for (size_t r = 0; r < table.Rows.size(); ++r) {
            std::printf("| %s |", table.Rows[r].Function.c_str());
            for (size_t s = 0; s < table.Stages.size(); ++s) std::printf(" %s |", Count(results, Label(s, r), complete).c_str());
            auto base = results.Counts.find(Label(0, r));
            auto next = results.Counts.find(Label(1, r));
            if (base != results.Counts.end() && next != results.Counts.end()) {
                double added = next->second - base->second;
                bool ok = added <= table.MostAddedByStage1;
                met = met && ok;
                std::printf(" %.1f%s |\n", added, ok ? "" : " (target missed)");
            } else {
                std::printf(" ? |\n");
            }
        }
        if (table.MostAddedByStage1 < 0) {
            std::printf("\nTarget: %s costs less than %s.\n", table.Stages[1].Column.c_str(),
                        table.Stages[0].Column.c_str());
        } else {
            std::printf("\nTarget: %s adds at most %.0f instructions to %s.\n", table.Stages[1].Column.c_str(),
                        table.MostAddedByStage1, table.Stages[0].Column.c_str());
        }
        for (const Footprint& footprint : table.Footprints) {
            long bytes = FootprintBytes(results.Blocks.at(footprint.Program), footprint.Program);
            if (bytes < 0) {
                complete = false;
                std::printf("\nResident footprint of %s: not found\n", footprint.Program.c_str());
                continue;
            }
            bool ok = bytes <= footprint.MostBytes;
            met = met && ok;
            std::printf("\n| Resident footprint | bytes | target |\n|---|---:|---:|\n| %s (PSP, program and environment) | %ld | %ld%s |\n",
                        footprint.Program.c_str(), bytes, footprint.MostBytes, ok ? "" : " (missed)");
            std::printf("\nMemory blocks of %s:\n\n```\n%s```\n", footprint.Program.c_str(),
                        results.Blocks.at(footprint.Program).c_str());
        }
    }
    if (!complete) return 2;
    return met ? 0 : 1;
}
