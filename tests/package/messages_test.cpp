// Every text the four programs and their shared start-up code can print is
// in docs/release/messages.txt, and every printed one is in the guide.  The
// texts come from every string literal of the programs' sources, so a new
// message cannot slip past through an output routine of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/package/message_list.h"
#include "tests/package/release_files.h"
#include "tests/package/string_literals.h"

namespace fs = std::filesystem;

namespace {

// Host simulations and host glue never run in DOS.
bool IsDosSource(const fs::path& path) {
    std::string ext = path.extension().string();
    if (ext != ".cpp" && ext != ".h") return false;
    if (path.filename().string().rfind("sim_", 0) == 0) return false;
    for (const auto& part : path) {
        if (part == "host") return false;
    }
    return true;
}

// Each trimmed literal and the first file that holds it.
std::map<std::string, std::string> SourceTexts() {
    std::map<std::string, std::string> texts;
    for (const char* folder : {"common", "dos", "resident", "tavrix", "xirvat", "chirrup", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourcePath(folder))) {
            if (!entry.is_regular_file() || !IsDosSource(entry.path())) continue;
            for (const std::string& literal : StringLiterals(ReadWholeFile(entry.path().string()))) {
                std::string text = Trimmed(literal);
                if (!text.empty()) texts.emplace(text, fs::relative(entry.path(), SourcePath("")).string());
            }
        }
    }
    return texts;
}

MessageList List() { return ReadMessageList(SourcePath("docs/release/messages.txt")); }

}  // namespace

TEST(Messages, EveryTextInTheSourcesIsListed) {
    MessageList list = List();
    ASSERT_EQ(list.Error, "");
    std::map<std::string, std::string> texts = SourceTexts();
    ASSERT_GT(texts.size(), 50u) << "the sources were not found";
    for (const auto& [text, file] : texts) {
        EXPECT_TRUE(list.Printed.count(text) || list.Merging.count(text) || list.NotPrinted.count(text))
            << file << ": \"" << text << "\" is not listed in docs/release/messages.txt";
    }
}

TEST(Messages, EveryListedTextIsStillInTheSources) {
    MessageList list = List();
    ASSERT_EQ(list.Error, "");
    std::map<std::string, std::string> texts = SourceTexts();
    for (const std::set<std::string>* section : {&list.Printed, &list.NotPrinted}) {
        for (const std::string& text : *section) {
            EXPECT_TRUE(texts.count(text)) << "\"" << text << "\" is listed but no program holds it any more";
        }
    }
}

TEST(Messages, EveryPrintedTextIsInTheGuide) {
    MessageList list = List();
    ASSERT_EQ(list.Error, "");
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "messages");
    ASSERT_NE(flat, "");
    std::string guide = ReadWholeFile(flat + "/TAVRIX.DOC");
    ASSERT_FALSE(guide.empty());
    for (const std::set<std::string>* section : {&list.GuideForms, &list.Merging}) {
        for (const std::string& text : *section) {
            EXPECT_NE(guide.find(text), std::string::npos) << "the guide does not show \"" << text << "\"";
        }
    }
}
