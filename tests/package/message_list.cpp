#include "tests/package/message_list.h"

#include <fstream>

// Lines are texts; "[section]" lines switch the section; ";" lines are
// comments.  In [printed], "text | form | form" names the forms the guide
// shows where a program fills in a number.
MessageList ReadMessageList(const std::string& path) {
    MessageList list;
    std::ifstream in(path);
    if (!in) {
        list.Error = "cannot read " + path;
        return list;
    }
    std::string section, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (section == "printed") {
            size_t bar = line.find(" | ");
            list.Printed.insert(line.substr(0, bar));
            if (bar == std::string::npos) list.GuideForms.insert(line);
            while (bar != std::string::npos) {
                size_t next = line.find(" | ", bar + 3);
                list.GuideForms.insert(line.substr(bar + 3, next == std::string::npos ? std::string::npos : next - bar - 3));
                bar = next;
            }
        } else if (section == "merging") {
            list.Merging.insert(line);
        } else if (section == "not printed") {
            list.NotPrinted.insert(line);
        } else {
            list.Error = "text outside a known section: " + line;
        }
    }
    return list;
}
