#pragma once
#include <string>
#include <vector>

// Where the release and its sources are (set by tests/package/CMakeLists.txt).
std::string SourcePath(const std::string& relative);
std::string ReleasePath(const std::string& name);
std::string DosBuildPath(const std::string& name);

std::string ReadWholeFile(const std::string& path);  // "" when absent
// The first line of a file of the tree, blanks and line end removed.
std::string ReadSetting(const std::string& relative);
std::string ReleaseVersion();  // VERSION
std::string ReleaseDate();     // RELEASE_DATE, YYYY-MM-DD

// A DOS text cut at its CR LF line ends (a final CR LF ends the last line).
std::vector<std::string> DosLines(const std::string& text);

// The archive's names, in this order, for TAVRIX.ZIP.
extern const std::vector<std::string> kReleaseNames;

// Unpacks a release archive into a scratch folder of its own name and
// gives the folder ("" when unzip failed).
std::string UnpackRelease(const std::string& archive, const std::string& scratchName);
