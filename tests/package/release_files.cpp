#include "tests/package/release_files.h"

#include "tests/package/zip_listing.h"

#include <fstream>
#include <sstream>

const std::vector<std::string> kReleaseNames = {"TAVRIX.COM", "XIRVAT.COM", "PORTMODE.COM", "CHIRRUP.COM",
                                                "TAVRIX.DOC", "WHATS.NEW",  "LICENSE.TXT",  "FILE_ID.DIZ"};

std::string SourcePath(const std::string& relative) { return std::string(TAVRIX_SOURCE_DIR) + "/" + relative; }
std::string ReleasePath(const std::string& name) { return std::string(TAVRIX_RELEASE_DIR) + "/" + name; }
std::string DosBuildPath(const std::string& name) { return std::string(TAVRIX_DOS_BIN) + "/" + name; }

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadSetting(const std::string& relative) {
    std::string text = ReadWholeFile(SourcePath(relative));
    std::string line = text.substr(0, text.find('\n'));
    std::string value;
    for (char c : line) {
        if (c != ' ' && c != '\r' && c != '\t') value.push_back(c);
    }
    return value;
}

std::string ReleaseVersion() { return ReadSetting("VERSION"); }
std::string ReleaseDate() { return ReadSetting("RELEASE_DATE"); }

std::vector<std::string> DosLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string UnpackRelease(const std::string& archive, const std::string& scratchName) {
    std::string folder = std::string(TAVRIX_PACKAGE_SCRATCH) + "/" + scratchName;
    return UnpackZip(archive, folder) ? folder : "";
}
