#pragma once
// What the test programs print, picked apart.  INT14 writes its answer a
// line an item: "AX=0013" for each register, "CF=1", "BUF 13 00 ...",
// "MEM ES:BX 01 ...", "TEXT seg:off text" and "ENTRY 54 19 ..."; other
// fixtures print "NAME=value" fields too.  Every reader drops the CR of
// DOS line ends.
#include <map>
#include <string>
#include <vector>

// The lines of output, in order.
std::vector<std::string> Lines(const std::string& output);

// The first line that starts with prefix; "(no <prefix> line)" if none.
std::string Line(const std::string& output, const std::string& prefix);

// The four characters after the first "name=" (a register's word); "?" if
// there is none.
std::string Register(const std::string& output, const std::string& name);

// The value after the first "name=", up to the next blank or line end; "?"
// if there is none.
std::string Field(const std::string& output, const std::string& name);

// INT14's answer by each line's first word: "AX" -> "0013", "BUF" -> the
// bytes, "MEM" and "TEXT" -> what follows the address.
std::map<std::string, std::string> Answer(const std::string& output);
