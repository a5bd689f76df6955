#pragma once
#include <set>
#include <string>

// docs/release/messages.txt: the texts in the programs' sources, sorted by
// whether they reach the user.
struct MessageList {
    std::set<std::string> Printed;        // as the sources hold them
    std::set<std::string> GuideForms;     // what the guide must show for them
    std::set<std::string> Merging;        // printed by work not yet in this tree
    std::set<std::string> NotPrinted;     // keywords, names, digit tables
    std::string Error;
};

MessageList ReadMessageList(const std::string& path);
