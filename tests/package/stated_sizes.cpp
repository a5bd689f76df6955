#include "tests/package/stated_sizes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Digits with commas between thousands, and with a decimal point when
// `fraction` allows one: "10,688", "3.8".
bool IsFigure(const std::string& word, bool fraction) {
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word.front()))) return false;
    bool dot = false;
    for (char c : word) {
        if (c == '.' && fraction && !dot) {
            dot = true;
        } else if (c != ',' && !std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return std::isdigit(static_cast<unsigned char>(word.back())) != 0;
}

double Figure(const std::string& word) {
    std::string plain;
    for (char c : word) {
        if (c != ',') plain.push_back(c);
    }
    return std::stod(plain);
}

// The word without what follows it in a sentence: "bytes," is "bytes".
std::string Bare(std::string word) {
    while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
    return word;
}

std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

bool Have(const std::vector<std::string>& words, size_t at, const std::vector<std::string>& expected) {
    if (at + expected.size() > words.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (words[at + i] != expected[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<StatedSize> StatedSizes(const std::string& text, const std::string& driver) {
    std::vector<std::string> words = Words(text);
    std::vector<StatedSize> found;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != driver && words[i] != "(" + driver) continue;
        StatedSize size;
        size.Driver = driver;
        size_t at = i + 1;
        if (Have(words, at, {"(PSP,", "program", "and", "environment)", "|"}) && at + 6 < words.size() &&
            IsFigure(words[at + 5], false) && words[at + 6] == "|") {
            size.Value = Figure(words[at + 5]);
            size.Words = Joined(words, i, at + 7);
            found.push_back(size);
            continue;
        }
        if (at < words.size() && (words[at] == "keeps" || words[at] == "resident:")) ++at;
        if (at + 1 >= words.size()) continue;
        std::string unit = Bare(words[at + 1]);
        if (unit == "bytes" && IsFigure(words[at], false)) {
            size.Value = Figure(words[at]);
        } else if (unit == "KB" && IsFigure(words[at], true)) {
            size.InKilobytes = true;
            size.Value = Figure(words[at]);
            size_t dot = words[at].find('.');
            size.Decimals = dot == std::string::npos ? 0 : static_cast<int>(words[at].size() - dot - 1);
        } else {
            continue;
        }
        size.Words = Joined(words, i, at + 2);
        found.push_back(size);
    }
    return found;
}

bool Agrees(const StatedSize& stated, long bytes) {
    if (!stated.InKilobytes) return stated.Value == static_cast<double>(bytes);
    double scale = std::pow(10.0, stated.Decimals);
    return std::lround(bytes / 1024.0 * scale) == std::lround(stated.Value * scale);
}

std::vector<std::string> ParagraphMismatches(const std::string& text) {
    std::vector<std::string> words = Words(text);
    std::vector<std::string> wrong;
    for (size_t i = 0; i + 3 < words.size(); ++i) {
        // "10688 bytes (668 paragraphs)"
        const std::string& open = words[i + 2];
        if (IsFigure(words[i], false) && words[i + 1] == "bytes" && open.size() > 1 && open[0] == '(' &&
            IsFigure(open.substr(1), false) && Bare(words[i + 3]) == "paragraphs") {
            if (Figure(words[i]) != 16 * Figure(open.substr(1))) wrong.push_back(Joined(words, i, i + 4));
        }
    }
    for (size_t i = 0; i + 7 < words.size(); ++i) {
        // "paragraphs 029C XIRVAT 10688 bytes in 1 blocks"
        if (words[i] == "paragraphs" && Have(words, i + 4, {"bytes", "in", "1", "blocks"}) &&
            IsFigure(words[i + 3], false)) {
            long paragraphs = std::strtol(words[i + 1].c_str(), nullptr, 16);
            if (Figure(words[i + 3]) != 16.0 * paragraphs) wrong.push_back(Joined(words, i, i + 8));
        }
    }
    return wrong;
}
