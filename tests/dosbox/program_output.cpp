#include "tests/dosbox/program_output.h"

#include <sstream>

std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Line(const std::string& output, const std::string& prefix) {
    for (const std::string& line : Lines(output)) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    return "(no " + prefix + " line)";
}

std::string Register(const std::string& output, const std::string& name) {
    size_t at = output.find(name + "=");
    return at == std::string::npos ? "?" : output.substr(at + name.size() + 1, 4);
}

std::string Field(const std::string& output, const std::string& name) {
    size_t at = output.find(name + "=");
    if (at == std::string::npos) return "?";
    size_t start = at + name.size() + 1;
    size_t end = output.find_first_of(" \r\n", start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::map<std::string, std::string> Answer(const std::string& output) {
    std::map<std::string, std::string> answer;
    for (const std::string& line : Lines(output)) {
        size_t equals = line.find('=');
        size_t blank = line.find(' ');
        if (equals != std::string::npos && (blank == std::string::npos || equals < blank)) {
            answer[line.substr(0, equals)] = line.substr(equals + 1);
        } else if (blank != std::string::npos) {
            std::string key = line.substr(0, blank);
            if (key == "MEM" || key == "TEXT") {
                size_t second = line.find(' ', blank + 1);
                answer[key] = second == std::string::npos ? "" : line.substr(second + 1);
            } else {
                answer[key] = line.substr(blank + 1);
            }
        }
    }
    return answer;
}
