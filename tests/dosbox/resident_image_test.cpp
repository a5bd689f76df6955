// A driver's resident part is linked to run from PSP offset 5Ch and moved
// there by the start-up code.  Once the driver is resident, its code lies
// at the offsets of its map file, byte for byte as the file holds it: the
// move took all of it, and nothing the start-up did afterwards (the DTA
// DOS would have used at 80h among it) wrote into it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_harness.h"

namespace {

struct ImageCase {
    const char* Name;
    const char* Fixture;  // the lower driver; both as the build names them
    const char* Driver;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.Name; }

const ImageCase kImageCases[] = {
    {"Tavrix", "digifix", "tavrix"},
    {"Xirvat", "fossfix", "xirvat"},
};

// The layout symbols of the map: "0x<address>  <name> = ...".
std::map<std::string, int> LayoutSymbols(const std::string& driver) {
    std::map<std::string, int> symbols;
    std::ifstream map(DosProgramPath(driver + ".map"));
    for (std::string line; std::getline(map, line);) {
        std::istringstream words(line);
        std::string address, name, equals;
        if (words >> address >> name >> equals && equals == "=" && address.rfind("0x", 0) == 0 &&
            name.rfind("__", 0) == 0) {
            symbols[name] = std::stoi(address.substr(2), nullptr, 16);
        }
    }
    return symbols;
}

// The bytes of INT14's "MEM seg:off hh hh ..." line.
std::vector<int> ShownBytes(const std::string& output) {
    std::vector<int> bytes;
    size_t at = output.find("MEM ");
    if (at == std::string::npos) return bytes;
    std::istringstream words(output.substr(at, output.find("\r\n", at) - at));
    std::string word;
    words >> word >> word;  // MEM, seg:off
    while (words >> word) bytes.push_back(std::stoi(word, nullptr, 16));
    return bytes;
}

class ResidentImage : public testing::TestWithParam<ImageCase> {};

TEST_P(ResidentImage, CodeLiesInsideThePspAsLinked) {
    const ImageCase& c = GetParam();
    std::map<std::string, int> symbols = LayoutSymbols(c.Driver);
    for (const char* name : {"__resident_load", "__resident_start", "__resident_code_start", "__resident_code_end"}) {
        ASSERT_EQ(symbols.count(name), 1u) << name << " in " << c.Driver << ".map";
    }
    ASSERT_EQ(symbols["__resident_start"], 0x5C);
    int codeStart = symbols["__resident_code_start"];
    int codeSize = symbols["__resident_code_end"] - codeStart;
    ASSERT_GT(codeSize, 0);
    ASSERT_LE(codeSize, 4096);  // what one SHOW prints

    std::ifstream com(DosProgramPath(std::string(c.Driver) + ".com"), std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(com)), std::istreambuf_iterator<char>());
    int fileAt = symbols["__resident_load"] - 0x100 + codeStart - symbols["__resident_start"];
    ASSERT_LE(fileAt + codeSize, static_cast<int>(file.size()));
    std::vector<int> expected;
    for (int i = 0; i < codeSize; ++i) expected.push_back(static_cast<unsigned char>(file[fileAt + i]));

    DosBoxRun run(std::string("ResidentImage.") + c.Name);
    for (const std::string& program : {std::string(c.Fixture), std::string(c.Driver), std::string("int14")}) {
        run.AddProgram(program + ".com");
    }
    run.Command(std::string(c.Fixture) + " > NUL", false);
    run.Command(std::string(c.Driver) + " > NUL");
    // The control call hands out port 0's record in the driver's segment.
    char show[64];
    std::snprintf(show, sizeof show, "INT14 AX=55AA BX=0004 DX=0000 SHOW=ES:%X:%d", codeStart, codeSize);
    run.Command(show);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Commands.size(), 2u);
    ASSERT_EQ(result.Commands[0].ErrorLevel, 0) << result.Commands[0].Output;
    ASSERT_NE(result.Commands[1].Output.find("AX=AA55"), std::string::npos) << result.Commands[1].Output;
    std::vector<int> shown = ShownBytes(result.Commands[1].Output);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i], expected[i]) << "at offset " << std::hex << codeStart + static_cast<int>(i);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResidentImage, testing::ValuesIn(kImageCases),
                         [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.Name); });

}  // namespace
