#pragma once
#include <string>
#include <vector>

// What a text says a driver keeps resident, wherever it says it: "TAVRIX
// keeps 3920 bytes", "XIRVAT 10688 bytes (668 paragraphs)", "TAVRIX keeps
// 3.8 KB", the bench's "| XIRVAT (PSP, program and environment) | 10688 |".
// Line ends count as blanks, so a statement may wrap.
struct StatedSize {
    std::string Driver;  // TAVRIX or XIRVAT
    std::string Words;   // as the text has them, for the failure message
    double Value = 0;
    int Decimals = 0;    // of a KB figure
    bool InKilobytes = false;
};

std::vector<StatedSize> StatedSizes(const std::string& text, const std::string& driver);

// True when the statement holds for a driver that keeps `bytes`: bytes
// exactly, or kilobytes (1,024 bytes) rounded to the decimals it gives.
bool Agrees(const StatedSize& stated, long bytes);

// The texts' own arithmetic that a size change can leave behind: "N bytes
// (P paragraphs)" and the bench's "paragraphs HHHH NAME N bytes in 1 blocks"
// where N is not 16 times P; each as the text has it.
std::vector<std::string> ParagraphMismatches(const std::string& text);
