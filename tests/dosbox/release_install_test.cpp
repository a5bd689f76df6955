// A sysop's first run of the release: TAVRIX.ZIP unpacked into C:\TAVRIX on a fresh
// drive, and the guide's own examples run from there over the fixtures that
// stand in for the lower drivers (from the build, never from the archive).
// The commands and what they show come out of TAVRIX.DOC itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/package/guide_examples.h"
#include "tests/package/release_files.h"
#include "tests/package/stated_sizes.h"
#include "tests/package/zip_listing.h"

namespace fs = std::filesystem;

namespace {

// The lower drivers the examples show: the guide's boards, a PC/8e and a
// PC/16m (DIGIFIX's defaults give its version, 3.20), and its FOSSIL
// driver with 1 KB buffers.
const char kDigiBoardDriver[] = "DIGIFIX 3:8:D000 5:16:D400";
const char kFossilDriver[] = "FOSSFIX REV=2 INSIZE=1024 OUTSIZE=1024 ID=Serial FOSSIL driver";

// A run with the archive unpacked into C:\TAVRIX, as the guide has it, on
// the path; the fixtures go to C:\ beside it.
struct ReleaseRun {
    explicit ReleaseRun(const std::string& name) : Run(name) {
        Folder = Run.Folder() + "/C/TAVRIX";
        fs::create_directories(Folder);
        Unpacked = ExtractZip(ReleasePath("TAVRIX.ZIP"), Folder);
        Guide = ReadWholeFile(Folder + "/TAVRIX.DOC");
        for (int number : {1, 2, 3}) Examples.push_back(GuideExample(Guide, number));
        Run.Command("SET PATH=C:\\TAVRIX;Z:\\", false);
    }

    // The example's commands, recorded; returns the index of the first.
    size_t AddExample(int number) {
        size_t first = commands_;
        for (const GuideCommand& command : Examples[number - 1]) {
            Run.Command(command.Line);
            ++commands_;
        }
        return first;
    }

    void Record(const std::string& line) {
        Run.Command(line);
        ++commands_;
    }

    DosBoxRun Run;
    std::string Folder;  // the unpacked archive
    bool Unpacked = false;
    std::string Guide;
    std::vector<std::vector<GuideCommand>> Examples;

private:
    size_t commands_ = 0;
};

// Each command of the example ran, ended with exit code 0 and showed what
// the guide shows, on standard output or on the screen.
void ExpectAsTheGuideShows(const DosBoxResult& result, size_t first, const std::vector<GuideCommand>& example,
                           bool onScreen) {
    ASSERT_LE(first + example.size(), result.Commands.size());
    for (size_t i = 0; i < example.size(); ++i) {
        const DosCommandResult& ran = result.Commands[first + i];
        EXPECT_TRUE(ran.Finished) << ran.Line;
        EXPECT_EQ(ran.ErrorLevel, 0) << ran.Line;
        EXPECT_EQ(ShownLines(onScreen ? ran.Screen : ran.Output), example[i].Shows) << ran.Line;
    }
}

// Every size the texts give for the driver is the one the build gives:
// the guide and WHATS.NEW from the archive, the README from the tree.  The
// guide and the README give it at least once each.
void ExpectTheTextsSay(const ReleaseRun& release, const std::string& driver, long kept) {
    ASSERT_GT(kept, 0) << "the memory walk found no " << driver;
    const std::pair<std::string, std::string> texts[] = {
        {"TAVRIX.DOC", release.Guide},
        {"WHATS.NEW", ReadWholeFile(release.Folder + "/WHATS.NEW")},
        {"README.md", ReadWholeFile(SourcePath("README.md"))},
    };
    for (const auto& [name, text] : texts) {
        std::vector<StatedSize> stated = StatedSizes(text, driver);
        if (name != "WHATS.NEW") {
            EXPECT_FALSE(stated.empty()) << name << " does not say what " << driver << " keeps";
        }
        for (const StatedSize& size : stated) {
            EXPECT_TRUE(Agrees(size, kept)) << name << ": \"" << size.Words << "\", but " << driver << " keeps "
                                            << kept << " bytes";
        }
    }
}

// The bytes DOS keeps for a program after it went resident, from MCBWALK's
// "SSSS size NNNN owner OOOO NAME" lines: every block its PSP owns.
long BytesKept(const std::string& walk, const std::string& program) {
    std::vector<std::pair<std::string, long>> blocks;  // owner, paragraphs
    std::string psp;
    for (const std::string& line : ShownLines(walk)) {
        std::istringstream words(line);
        std::string segment, sizeWord, size, ownerWord, owner, name;
        words >> segment >> sizeWord >> size >> ownerWord >> owner >> name;
        blocks.emplace_back(owner, std::stol(size, nullptr, 16));
        if (name == program) psp = owner;
    }
    long paragraphs = 0;
    for (auto& [owner, size] : blocks) {
        if (owner == psp) paragraphs += size;
    }
    return psp.empty() ? -1 : paragraphs * 16;
}

}  // namespace

// Example 1 (TAVRIX, PORTMODE) and, on the port it switched, example 3
// (CHIRRUP for a caller who presses Q); the caller receives the menu the
// guide shows, and TAVRIX keeps the memory the texts give.
TEST(Release, TavrixExamplesFromTheGuide) {
    ReleaseRun release("Release.TavrixExamples");
    ASSERT_TRUE(release.Unpacked);
    ASSERT_GE(release.Examples[0].size(), 2u) << "the guide has no example 1";
    ASSERT_EQ(release.Examples[2].size(), 1u) << "example 3 is one CHIRRUP command";
    release.Run.AddProgram("digifix.com");
    release.Run.AddProgram("fixctl.com");
    release.Run.AddProgram("mcbwalk.com");
    release.Run.Command(std::string(kDigiBoardDriver) + " > NUL", false);
    size_t tavrix = release.AddExample(1);
    release.Run.Command("FIXCTL FEED 0 q > NUL", false);
    size_t chirrup = release.AddExample(3);
    release.Record("FIXCTL TX 0");
    release.Record("MCBWALK");
    DosBoxResult result = release.Run.Execute();
    ASSERT_FALSE(result.TimedOut);

    ExpectAsTheGuideShows(result, tavrix, release.Examples[0], false);
    ExpectAsTheGuideShows(result, chirrup, release.Examples[2], true);
    // The caller gets the menu, without the local port announcement.
    std::vector<std::string> menu = release.Examples[2][0].Shows;
    menu.erase(menu.begin());
    EXPECT_EQ(ShownLines(result.Commands[result.Commands.size() - 2].Output), menu);
    ExpectTheTextsSay(release, "TAVRIX", BytesKept(result.Commands.back().Output, "TAVRIX"));
}

// Example 2, and XIRVAT keeps the memory the texts give.
TEST(Release, XirvatExampleFromTheGuide) {
    ReleaseRun release("Release.XirvatExample");
    ASSERT_TRUE(release.Unpacked);
    ASSERT_GE(release.Examples[1].size(), 2u) << "the guide has no example 2";
    release.Run.AddProgram("fossfix.com");
    release.Run.AddProgram("mcbwalk.com");
    release.Run.Command(std::string(kFossilDriver) + " > NUL", false);
    size_t xirvat = release.AddExample(2);
    release.Record("MCBWALK");
    DosBoxResult result = release.Run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ExpectAsTheGuideShows(result, xirvat, release.Examples[1], false);
    ExpectTheTextsSay(release, "XIRVAT", BytesKept(result.Commands.back().Output, "XIRVAT"));
}

// What a sysop sees when something is missing is what the guide's section
// on messages shows: every line each command prints is a message line
// there (indented by two blanks), numbers and all.  No lower driver is
// loaded and no driver of ours is resident.
TEST(Release, RefusalsPrintWhatTheGuideShows) {
    const char* const kCommands[] = {
        "TAVRIX",              // no DigiBoard driver answers any channel
        "XIRVAT",              // no FOSSIL driver
        "PORTMODE 25 FOSSIL",  // no such port
        "PORTMODE 0 SHOW",     // no driver of ours
        "PORTMODE",            // no command line
    };
    ReleaseRun release("Release.Refusals");
    ASSERT_TRUE(release.Unpacked);
    for (const char* command : kCommands) release.Record(command);
    DosBoxResult result = release.Run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), std::size(kCommands));
    std::vector<std::string> guide = DosLines(release.Guide);
    for (const DosCommandResult& ran : result.Commands) {
        EXPECT_TRUE(ran.Finished) << ran.Line;
        std::vector<std::string> shown = ShownLines(ran.Output);
        EXPECT_FALSE(shown.empty()) << ran.Line << " printed nothing";
        for (const std::string& line : shown) {
            if (line.empty()) continue;
            EXPECT_NE(std::find(guide.begin(), guide.end(), "  " + line), guide.end())
                << ran.Line << " printed a line the guide does not show: " << line;
        }
    }
}
