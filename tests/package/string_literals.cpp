#include "tests/package/string_literals.h"

#include <cctype>

namespace {

class Scanner {
public:
    explicit Scanner(const std::string& s) : s_(s) {}

    std::vector<std::string> Literals() {
        while (at_ < s_.size()) Step();
        return literals_;
    }

private:
    char Peek(size_t ahead = 0) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : '\0'; }

    void Step() {
        char c = Peek();
        if (c == '/' && Peek(1) == '/') return SkipPast('\n');
        if (c == '/' && Peek(1) == '*') {
            size_t end = s_.find("*/", at_ + 2);
            at_ = end == std::string::npos ? s_.size() : end + 2;
            return;
        }
        if (c == '#' && AtLineStart()) return SkipDirective();
        if (c == '"') return Keep(ReadQuoted('"'));
        if (c == '\'') {
            ReadQuoted('\'');
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Word();
        ++at_;
    }

    bool AtLineStart() const {
        for (size_t i = at_; i > 0; --i) {
            char before = s_[i - 1];
            if (before == '\n') return true;
            if (before != ' ' && before != '\t') return false;
        }
        return true;
    }

    void SkipPast(char end) {
        size_t found = s_.find(end, at_);
        at_ = found == std::string::npos ? s_.size() : found + 1;
    }

    // A directive ends at a line end that no backslash continues.
    void SkipDirective() {
        while (at_ < s_.size() && !(s_[at_] == '\n' && s_[at_ - 1] != '\\')) ++at_;
    }

    std::string ReadQuoted(char quote) {
        std::string text;
        ++at_;
        while (at_ < s_.size() && s_[at_] != quote) {
            char c = s_[at_++];
            if (c != '\\' || at_ >= s_.size()) {
                text.push_back(c);
                continue;
            }
            char e = s_[at_++];
            switch (e) {
                case 'n': text.push_back('\n'); break;
                case 'r': text.push_back('\r'); break;
                case 't': text.push_back('\t'); break;
                case 'a': text.push_back('\a'); break;
                case '0': text.push_back('\0'); break;
                case 'x': {
                    int value = 0;
                    while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
                        char d = s_[at_++];
                        value = value * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10);
                    }
                    text.push_back(static_cast<char>(value));
                    break;
                }
                default: text.push_back(e); break;  // \" \' \\ and the rest
            }
        }
        ++at_;
        return text;
    }

    void Keep(const std::string& literal) {
        // Adjacent literals are one text, as the compiler joins them.
        if (joinNext_) {
            literals_.back() += literal;
        } else {
            literals_.push_back(literal);
        }
        joinNext_ = true;
        SkipBlanks();
        if (Peek() != '"') joinNext_ = false;
    }

    void SkipBlanks() {
        while (std::isspace(static_cast<unsigned char>(Peek()))) ++at_;
    }

    void Word() {
        size_t start = at_;
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') ++at_;
        std::string word = s_.substr(start, at_ - start);
        if (word == "asm" || word == "__asm__" || word == "static_assert") return SkipParenthesised();
        if (word == "extern") {
            SkipBlanks();
            if (Peek() == '"') ReadQuoted('"');  // the language name
        }
    }

    // From the next "(" to its partner, literals inside included.
    void SkipParenthesised() {
        while (at_ < s_.size() && s_[at_] != '(') ++at_;
        int depth = 0;
        while (at_ < s_.size()) {
            char c = s_[at_];
            if (c == '"' || c == '\'') {
                ReadQuoted(c);
                continue;
            }
            ++at_;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return;
        }
    }

    const std::string& s_;
    size_t at_ = 0;
    bool joinNext_ = false;
    std::vector<std::string> literals_;
};

bool IsEdge(char c) { return c == ' ' || static_cast<unsigned char>(c) < 0x20; }

}  // namespace

std::vector<std::string> StringLiterals(const std::string& source) { return Scanner(source).Literals(); }

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsEdge(text[begin])) ++begin;
    while (end > begin && IsEdge(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}
