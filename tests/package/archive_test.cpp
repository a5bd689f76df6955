// The two release archives: what is in them, under which names, with which
// dates and attributes, and that both hold the same files as the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "tests/package/release_files.h"
#include "tests/package/zip_listing.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Is83Part(const std::string& part) {
    size_t dot = part.find('.');
    std::string base = part.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : part.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' ||
               c == '-' || c == '.';
    });
}

// Every part of an entry's path a DOS name, upper case.
bool IsDosPath(const std::string& name) {
    std::string path = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    size_t at = 0;
    for (;;) {
        size_t slash = path.find('/', at);
        if (!Is83Part(path.substr(at, slash - at))) return false;
        if (slash == std::string::npos) return true;
        at = slash + 1;
    }
}

// As a DOS unzipper finds the entry: a DOS name, the release date, made on
// MS-DOS with no Unix mode in the attributes, no extra fields.
void ExpectDosEntry(const ZipEntry& e) {
    EXPECT_TRUE(IsDosPath(e.Name)) << e.Name;
    EXPECT_EQ(DosDateText(e.DosDate), ReleaseDate()) << e.Name;
    EXPECT_EQ(e.MadeByHost, 0) << e.Name;
    EXPECT_EQ(e.ExternalAttributes >> 16, 0u) << e.Name;
    EXPECT_EQ(e.ExtraLength, 0) << e.Name;
}

std::string PackagePath() { return ReleasePath("tavrix-" + ReleaseVersion() + ".zip"); }

}  // namespace

TEST(ReleaseArchive, HoldsExactlyTheReleaseFilesAsDosFiles) {
    std::string error;
    std::vector<ZipEntry> entries = ListZip(ReleasePath("TAVRIX.ZIP"), error);
    ASSERT_EQ(error, "");
    std::vector<std::string> names;
    for (const ZipEntry& e : entries) names.push_back(e.Name);
    EXPECT_EQ(names, kReleaseNames);
    for (const ZipEntry& e : entries) ExpectDosEntry(e);
    EXPECT_EQ(entries.front().DosTime, entries.back().DosTime);

    std::string folder = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "flat");
    ASSERT_NE(folder, "");
    for (const char* program : {"TAVRIX.COM", "XIRVAT.COM", "PORTMODE.COM", "CHIRRUP.COM"}) {
        std::string built = ReadWholeFile(DosBuildPath(Lower(program)));
        ASSERT_FALSE(built.empty()) << program;
        EXPECT_TRUE(ReadWholeFile(folder + "/" + program) == built) << program << " differs from the build";
    }
}

TEST(FreeDosPackage, HoldsTheSameFilesInThePackageLayout) {
    std::string error;
    std::vector<ZipEntry> entries = ListZip(PackagePath(), error);
    ASSERT_EQ(error, "");
    std::set<std::string> files, folders;
    for (const ZipEntry& e : entries) {
        ExpectDosEntry(e);
        (e.Name.back() == '/' ? folders : files).insert(e.Name);
    }
    std::set<std::string> expected = {"APPINFO/TAVRIX.LSM"};
    for (const std::string& name : kReleaseNames) {
        bool program = name.size() > 4 && name.substr(name.size() - 4) == ".COM";
        expected.insert((program ? "BIN/" : "DOC/TAVRIX/") + name);
    }
    EXPECT_EQ(files, expected);
    EXPECT_EQ(folders, (std::set<std::string>{"APPINFO/", "BIN/", "DOC/", "DOC/TAVRIX/"}));

    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "flat-for-package");
    std::string package = UnpackRelease(PackagePath(), "package");
    ASSERT_NE(flat, "");
    ASSERT_NE(package, "");
    for (const std::string& name : expected) {
        if (name == "APPINFO/TAVRIX.LSM") continue;
        std::string released = ReadWholeFile(flat + "/" + name.substr(name.rfind('/') + 1));
        EXPECT_TRUE(!released.empty() && ReadWholeFile(package + "/" + name) == released) << name;
    }
}

TEST(FreeDosPackage, LsmHasTheFieldsFreeDosReadsInOrder) {
    std::string package = UnpackRelease(PackagePath(), "lsm");
    ASSERT_NE(package, "");
    std::vector<std::string> lines = DosLines(ReadWholeFile(package + "/APPINFO/TAVRIX.LSM"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "Begin3");
    EXPECT_EQ(lines.back(), "End");
    const std::vector<std::string> fields = {"Title",          "Version",      "Entered-date", "Description",
                                             "Keywords",       "Author",       "Maintained-by", "Primary-site",
                                             "Original-site",  "Platforms",    "Copying-policy"};
    std::vector<std::string> found;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        size_t colon = lines[i].find(':');
        ASSERT_NE(colon, std::string::npos) << lines[i];
        std::string field = lines[i].substr(0, colon);
        std::string value = lines[i].substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        EXPECT_FALSE(value.empty()) << field;
        if (field == "Version") {
            EXPECT_EQ(value, ReleaseVersion());
        }
        if (field == "Entered-date") {
            EXPECT_EQ(value, ReleaseDate());
        }
        found.push_back(field);
    }
    EXPECT_EQ(found, fields);
}
