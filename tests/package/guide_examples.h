#pragma once
#include <string>
#include <vector>

// The guide's worked examples, between the lines "--- Example N: ... ---"
// and "--- End of example N ---": each line with a DOS prompt ("C:\...>")
// is a command, the lines after it up to the next prompt what it shows.
// Blank lines only separate; they are not kept.
struct GuideCommand {
    std::string Line;                 // the command, without the prompt
    std::vector<std::string> Shows;   // the lines it shows, blank ones left out
};

// Empty when the guide has no such example (or it holds no command).
std::vector<GuideCommand> GuideExample(const std::string& guide, int number);

// Lines of a program's output or screen, blank lines left out, CR dropped.
std::vector<std::string> ShownLines(const std::string& text);
