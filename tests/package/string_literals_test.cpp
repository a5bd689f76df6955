// The literal collection behind the message checks: what counts as a text a
// program can print, and what is skipped.
#include <gtest/gtest.h>

#include "tests/package/string_literals.h"

namespace {

struct Case {
    const char* Source;
    std::vector<std::string> Literals;
};

}  // namespace

TEST(StringLiterals, FindsPrintableTextsAndSkipsTheRest) {
    const std::vector<Case> cases = {
        {"WriteText(\"Tavrix Installed OK\");", {"Tavrix Installed OK"}},
        {"WriteText(\"\\a\\a\\aERROR\\r\\n\"); f(\"a\\\"b\\\\\");", {"\a\a\aERROR\r\n", "a\"b\\"}},
        {"s = \"one \"\n      \"two\";", {"one two"}},
        {"char q = '\"'; WriteText(\"after\");", {"after"}},
        {"// WriteText(\"comment\")\n/* \"block\" */ x(\"kept\");", {"kept"}},
        {"#include \"dos/runtime.h\"\n#define X \"macro\" \\\n  \"more\"\ny(\"kept\");", {"kept"}},
        {"asm volatile(\"int $0x21\" : \"+a\"(ax) : \"d\"(f(\")\")) : \"memory\"); z(\"kept\");", {"kept"}},
        {"static_assert(sizeof(A) == 2, \"layout\"); extern \"C\" void F(); w(\"kept\");", {"kept"}},
        {"t(\"\\x41\\x42\");", {"AB"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringLiterals(c.Source), c.Literals) << c.Source;
}

TEST(StringLiterals, TrimmedDropsBlanksAndControlCharactersAtTheEnds) {
    EXPECT_EQ(Trimmed("\a\a\aERROR: x\r\n"), "ERROR: x");
    EXPECT_EQ(Trimmed(" - TAVRIX NOT INSTALLED."), "- TAVRIX NOT INSTALLED.");
    EXPECT_EQ(Trimmed("Block Input Test.  For"), "Block Input Test.  For");
    EXPECT_EQ(Trimmed("\r\n"), "");
}
