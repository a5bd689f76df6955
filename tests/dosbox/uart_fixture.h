#pragma once
// Whether the DOS build's DIGIFIX can drive a UART (its COM= parameter):
// the tests over a real line need it.
#include <fstream>
#include <iterator>
#include <string>

#include "tests/dosbox/dosbox_harness.h"

inline bool DigiFixDrivesAUart() {
    std::ifstream in(DosProgramPath("digifix.com"), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return image.find("COM=") != std::string::npos;
}
