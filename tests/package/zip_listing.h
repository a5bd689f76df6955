#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What an archive's central directory says about each entry: what a DOS
// unzipper sees (name, date, attributes) and what it ignores (Unix modes,
// which live in the high word of the external attributes).
struct ZipEntry {
    std::string Name;
    uint8_t MadeByHost = 0;  // 0: MS-DOS (FAT), 3: Unix
    uint16_t VersionNeeded = 0;  // to extract: 10 is PKZIP 1.0's format
    uint16_t Flags = 0;          // bit 0 encrypted, bit 3 sizes after the data
    uint16_t Method = 0;         // 0 stored, 8 deflated
    uint32_t ExternalAttributes = 0;
    uint16_t DosDate = 0;    // bits 15-9 year - 1980, 8-5 month, 4-0 day
    uint16_t DosTime = 0;
    uint32_t CompressedSize = 0;
    uint32_t Size = 0;
    uint16_t ExtraLength = 0;
};

// Empty, with a message in error, when the file is no zip archive.
std::vector<ZipEntry> ListZip(const std::string& path, std::string& error);

// "YYYY-MM-DD" of a DOS date.
std::string DosDateText(uint16_t dosDate);

// Unpacks the archive into folder with unzip, beside what is there.
bool ExtractZip(const std::string& zip, const std::string& folder);
// The same into a folder created, or emptied, first.
bool UnpackZip(const std::string& zip, const std::string& folder);
