// A sysop's first run of the release: TAVRIX.ZIP unpacked into C:\TAVRIX on a fresh
// drive, and the guide's own examples run from there over the fixtures that
// stand in for the lower drivers (from the build, never from the archive).
// The commands and what they show come out of TAVRIX.DOC itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/dosbox/dosbox_harness.h"
#include "tests/package/guide_examples.h"
#include "tests/package/release_files.h"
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
        std::string folder = Run.Folder() + "/C/TAVRIX";
        fs::create_directories(folder);
        Unpacked = ExtractZip(ReleasePath("TAVRIX.ZIP"), folder);
        Guide = ReadWholeFile(folder + "/TAVRIX.DOC");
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

// The bytes the guide says a driver keeps: its line under "MEMORY THE
// DRIVERS KEEP", "    TAVRIX     4608 bytes ..."; -1 when there is none.
long GuideBytesKept(const std::string& guide, const std::string& driver) {
    for (const std::string& line : DosLines(guide)) {
        if (line.rfind("    " + driver + " ", 0) != 0 || line.find(" bytes") == std::string::npos) continue;
        std::istringstream words(line);
        std::string name;
        long bytes = -1;
        words >> name >> bytes;
        return bytes;
    }
    return -1;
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
// guide shows, and TAVRIX keeps the memory the guide gives.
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
    long guideBytes = GuideBytesKept(release.Guide, "TAVRIX");
    ASSERT_GT(guideBytes, 0) << "the guide does not say what TAVRIX keeps";
    EXPECT_EQ(BytesKept(result.Commands.back().Output, "TAVRIX"), guideBytes);
}

// Example 2, and XIRVAT keeps the memory the guide gives.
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
    long guideBytes = GuideBytesKept(release.Guide, "XIRVAT");
    ASSERT_GT(guideBytes, 0) << "the guide does not say what XIRVAT keeps";
    EXPECT_EQ(BytesKept(result.Commands.back().Output, "XIRVAT"), guideBytes);
}
