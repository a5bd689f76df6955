// The two release archives: what is in them, under which names, with which
// dates and attributes, and that both hold the same files as the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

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

// PKUNZIP 1.10, still on the machines this is for, reads only the methods
// of its time: the files are stored, in the format of PKZIP 1.0, without
// sizes after the data and without encryption.
TEST(ReleaseArchive, StoresItsFilesSoThatEveryUnzipperReadsThem) {
    std::string error;
    std::vector<ZipEntry> entries = ListZip(ReleasePath("TAVRIX.ZIP"), error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(entries.empty());
    for (const ZipEntry& e : entries) {
        EXPECT_EQ(e.Method, 0) << e.Name << " is not stored";
        EXPECT_LE(e.VersionNeeded, 10) << e.Name;
        EXPECT_EQ(e.Flags & 0x0009, 0) << e.Name;
        EXPECT_EQ(e.CompressedSize, e.Size) << e.Name;
    }
}

TEST(FreeDosPackage, HoldsTheSameFilesInThePackageLayout) {
    std::string error;
    std::vector<ZipEntry> entries = ListZip(PackagePath(), error);
    ASSERT_EQ(error, "");
    std::set<std::string> files, folders;
    for (const ZipEntry& e : entries) {
        ExpectDosEntry(e);
        // FDINST and FDNPKG unpack deflated and stored entries.
        EXPECT_TRUE(e.Method == 8 || e.Method == 0) << e.Name << ": method " << e.Method;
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

// The fields in the order of FreeDOS's LSM files.  A site is named only
// where the release can be fetched: a field "...-site" holds an address.
TEST(FreeDosPackage, LsmHasTheFieldsFreeDosReadsInOrder) {
    std::string package = UnpackRelease(PackagePath(), "lsm");
    ASSERT_NE(package, "");
    std::vector<std::string> lines = DosLines(ReadWholeFile(package + "/APPINFO/TAVRIX.LSM"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "Begin3");
    EXPECT_EQ(lines.back(), "End");
    const std::vector<std::string> fields = {"Title",    "Version",       "Entered-date", "Description", "Keywords",
                                             "Author",   "Maintained-by", "Platforms",    "Copying-policy"};
    std::vector<std::string> found;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        size_t colon = lines[i].find(':');
        ASSERT_NE(colon, std::string::npos) << lines[i];
        std::string field = lines[i].substr(0, colon);
        std::string value = lines[i].substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        EXPECT_FALSE(value.empty()) << field;
        if (field.size() > 5 && field.substr(field.size() - 5) == "-site") {
            EXPECT_TRUE(value.find("://") != std::string::npos) << field << " is no address: " << value;
            continue;
        }
        if (field == "Version") {
            EXPECT_EQ(value, ReleaseVersion());
        }
        if (field == "Entered-date") {
            EXPECT_EQ(value, ReleaseDate());
        }
        if (field == "Copying-policy") {
            EXPECT_EQ(value, "MIT License");
        }
        found.push_back(field);
    }
    EXPECT_EQ(found, fields);
}

// LICENSE.TXT carries the repository's licence word for word.
TEST(ReleaseArchive, LicenseIsTheRepositorysMitLicence) {
    std::string flat = UnpackRelease(ReleasePath("TAVRIX.ZIP"), "licence");
    ASSERT_NE(flat, "");
    std::vector<std::string> released = DosLines(ReadWholeFile(flat + "/LICENSE.TXT"));
    std::string root = ReadWholeFile(SourcePath("LICENSE"));
    std::vector<std::string> licence;
    std::istringstream lines(root);
    for (std::string line; std::getline(lines, line);) licence.push_back(line);
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(licence.front(), "MIT License");
    EXPECT_NE(root.find("Copyright (c) the Tavrix developers\n"), std::string::npos);
    ASSERT_GE(released.size(), licence.size());
    EXPECT_EQ(std::vector<std::string>(released.end() - static_cast<long>(licence.size()), released.end()), licence);
}
