#include "tests/package/zip_listing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054B50;
constexpr uint32_t kDirectoryEntry = 0x02014B50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kEntryHeaderSize = 46;

uint16_t Word(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t Long(const std::string& b, size_t at) { return Word(b, at) | static_cast<uint32_t>(Word(b, at + 2)) << 16; }

}  // namespace

std::vector<ZipEntry> ListZip(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::string b = content.str();
    if (b.size() < kEndRecordSize) {
        error = path + ": missing or too short for a zip archive";
        return {};
    }
    // The end record sits at the very end unless a comment follows it.
    size_t end = b.size() - kEndRecordSize;
    while (Long(b, end) != kEndOfDirectory) {
        if (end == 0) {
            error = path + ": no end of central directory";
            return {};
        }
        --end;
    }
    uint16_t count = Word(b, end + 10);
    size_t at = Long(b, end + 16);
    std::vector<ZipEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kEntryHeaderSize > b.size() || Long(b, at) != kDirectoryEntry) {
            error = path + ": central directory entry " + std::to_string(i) + " is damaged";
            return {};
        }
        ZipEntry e;
        e.MadeByHost = static_cast<uint8_t>(b[at + 5]);
        e.VersionNeeded = Word(b, at + 6);
        e.Flags = Word(b, at + 8);
        e.Method = Word(b, at + 10);
        e.DosTime = Word(b, at + 12);
        e.DosDate = Word(b, at + 14);
        e.CompressedSize = Long(b, at + 20);
        e.Size = Long(b, at + 24);
        uint16_t nameLength = Word(b, at + 28);
        e.ExtraLength = Word(b, at + 30);
        uint16_t commentLength = Word(b, at + 32);
        e.ExternalAttributes = Long(b, at + 38);
        e.Name = b.substr(at + kEntryHeaderSize, nameLength);
        entries.push_back(e);
        at += kEntryHeaderSize + nameLength + e.ExtraLength + commentLength;
    }
    return entries;
}

std::string DosDateText(uint16_t dosDate) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F);
    return text;
}

bool ExtractZip(const std::string& zip, const std::string& folder) {
    std::string command = "unzip -q -o '" + zip + "' -d '" + folder + "'";
    return std::system(command.c_str()) == 0;
}

bool UnpackZip(const std::string& zip, const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return ExtractZip(zip, folder);
}
