#include "tests/package/guide_examples.h"

#include "tests/package/release_files.h"

namespace {

bool IsPrompt(const std::string& line, size_t& commandStart) {
    if (line.size() < 4 || line[1] != ':' || line[2] != '\\') return false;
    size_t end = line.find('>');
    if (end == std::string::npos) return false;
    commandStart = end + 1;
    return true;
}

}  // namespace

std::vector<GuideCommand> GuideExample(const std::string& guide, int number) {
    std::string begin = "--- Example " + std::to_string(number) + ":";
    std::string end = "--- End of example " + std::to_string(number) + " ---";
    std::vector<GuideCommand> commands;
    bool inside = false;
    for (const std::string& line : DosLines(guide)) {
        if (!inside) {
            inside = line.rfind(begin, 0) == 0;
            continue;
        }
        if (line == end) return commands;
        size_t commandStart;
        if (IsPrompt(line, commandStart)) {
            commands.push_back({line.substr(commandStart), {}});
        } else if (!line.empty() && !commands.empty()) {
            commands.back().Shows.push_back(line);
        }
    }
    return {};  // no end marker: the example is broken
}

std::vector<std::string> ShownLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            continue;
        }
        line.push_back(c);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
