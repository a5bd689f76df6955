#include "tests/dosbox/recording_batch.h"

#include <sstream>

const char kErrorLevelRecorderName[] = "ELSAVE.BAT";

std::string RecordingBatch(const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::vector<std::pair<std::string, bool>>& commands) {
    std::ostringstream batch;
    batch << "@echo off\r\n";
    for (auto& [name, value] : environment) batch << "set " << name << "=" << value << "\r\n";
    int n = 0;
    for (auto& [line, record] : commands) {
        if (!record) {
            batch << line << "\r\n";
            continue;
        }
        ++n;
        batch << "cls\r\n" << line << " > OUT" << n << ".TXT\r\n";
        batch << "call ELSAVE " << n << "\r\nSCRDUMP > SCR" << n << ".TXT\r\n";
    }
    return batch.str();
}

// IF ERRORLEVEL n is true for n and above: each digit is tested from 9
// down.  No test goes past 255: FreeCOM takes the number modulo 256, so
// that IF ERRORLEVEL 290 holds for 203.
std::string ErrorLevelRecorder() {
    std::ostringstream batch;
    batch << "if errorlevel 200 goto H2\r\nif errorlevel 100 goto H1\r\n";
    for (int hundreds = 0; hundreds <= 2; ++hundreds) {
        batch << ":H" << hundreds << "\r\n";
        for (int tens = 9; tens >= 1; --tens) {
            int level = hundreds * 100 + tens * 10;
            if (level <= 255) batch << "if errorlevel " << level << " goto T" << level / 10 << "\r\n";
        }
        batch << "goto T" << hundreds * 10 << "\r\n";
    }
    for (int decade = 0; decade <= 25; ++decade) {
        batch << ":T" << decade << "\r\n";
        for (int ones = 9; ones >= 1; --ones) {
            int level = decade * 10 + ones;
            if (level <= 255) batch << "if errorlevel " << level << " goto V" << level << "\r\n";
        }
        batch << "echo " << decade * 10 << " > EL%1.TXT\r\ngoto end\r\n";
    }
    for (int level = 1; level <= 255; ++level) {
        if (level % 10 != 0) batch << ":V" << level << "\r\necho " << level << " > EL%1.TXT\r\ngoto end\r\n";
    }
    batch << ":end\r\n";
    return batch.str();
}
