// The release's texts as a DOS reader and a BBS file area need them.
#include <gtest/gtest.h>

#include "tests/package/release_files.h"
#include "tests/package/stated_sizes.h"

namespace {

constexpr size_t kScreenColumns = 79;  // the 80th column wraps on some viewers
constexpr size_t kDizLines = 10;
constexpr size_t kDizColumns = 45;

// Printable code page 437: ASCII 20h-7Eh and the graphics and letters from
// 80h up; FFh is a blank that some viewers drop.
bool IsPrintable(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

void ExpectDosText(const std::string& name, const std::string& text) {
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name << " does not end with CR LF";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << name << ": CR without LF at byte " << i;
        } else if (c == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": LF without CR at byte " << i;
        } else {
            EXPECT_TRUE(IsPrintable(c)) << name << ": byte " << std::hex << int(c) << " at " << std::dec << i;
        }
    }
    std::vector<std::string> lines = DosLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), kScreenColumns) << name << " line " << i + 1 << ": " << lines[i];
    }
    EXPECT_EQ(text.find('@'), std::string::npos) << name << " has a placeholder left";
}

}  // namespace

TEST(ReleaseTexts, AreDosTextsThatFitTheScreen) {
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "texts");
    std::string package = UnpackRelease(ReleasePath("tavrix-" + ReleaseVersion() + ".zip"), "texts-package");
    ASSERT_NE(flat, "");
    ASSERT_NE(package, "");
    for (const char* name : {"TAVRIX.DOC", "WHATS.NEW", "LICENSE.TXT", "FILE_ID.DIZ"}) {
        ExpectDosText(name, ReadWholeFile(flat + "/" + name));
    }
    ExpectDosText("APPINFO/TAVRIX.LSM", ReadWholeFile(package + "/APPINFO/TAVRIX.LSM"));
}

TEST(ReleaseTexts, FileIdFitsABbsFileArea) {
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "diz");
    ASSERT_NE(flat, "");
    std::vector<std::string> lines = DosLines(ReadWholeFile(flat + "/FILE_ID.DIZ"));
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), kDizLines);
    for (const std::string& line : lines) EXPECT_LE(line.size(), kDizColumns) << line;
    EXPECT_NE(lines.front().find("TAVRIX " + ReleaseVersion()), std::string::npos) << lines.front();
}

TEST(ReleaseTexts, EveryTextNamesTheRelease) {
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "names");
    ASSERT_NE(flat, "");
    for (const char* name : {"TAVRIX.DOC", "WHATS.NEW", "LICENSE.TXT"}) {
        std::string text = ReadWholeFile(flat + "/" + name);
        EXPECT_NE(text.find("TAVRIX " + ReleaseVersion()), std::string::npos) << name;
    }
    std::string guide = ReadWholeFile(flat + "/TAVRIX.DOC");
    EXPECT_NE(guide.find(ReleaseDate()), std::string::npos);
    EXPECT_NE(guide.find("tavrix-" + ReleaseVersion() + ".zip"), std::string::npos);
}

// A size given in bytes and in paragraphs says the same twice; a change of
// one figure alone is caught here, the bytes themselves by the release run
// (Release.*ExampleFromTheGuide, which measures them).
TEST(ReleaseTexts, SizesAgreeWithTheirParagraphs) {
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "paragraphs");
    ASSERT_NE(flat, "");
    for (const std::string& name : {flat + "/TAVRIX.DOC", flat + "/WHATS.NEW", SourcePath("README.md")}) {
        EXPECT_EQ(ParagraphMismatches(ReadWholeFile(name)), std::vector<std::string>()) << name;
    }
}
