/*
 * Picks the DOS platform once per process and remembers it in gSelected, which SelectDosPlatform
 * can also set directly, ahead of the environment variable.
 */
#include "tests/dosbox/dos_platform.h"

#include <cstdlib>
#include <optional>

namespace {
std::optional<DosPlatform> gSelected;
}

bool ParseDosPlatform(const std::string& text, DosPlatform& platform) {
    if (text == "dosbox") {
        platform = DosPlatform::DosBox;
    } else if (text == "freedos") {
        platform = DosPlatform::FreeDos;
    } else {
        return false;
    }
    return true;
}

DosPlatform SelectedDosPlatform() {
    // Only the first call reads the environment. An unknown value fails the test once, and since
    // ParseDosPlatform leaves platform untouched, DosBox is then kept.
    if (!gSelected) {
        DosPlatform platform = DosPlatform::DosBox;
        const char* text = std::getenv("TAVRIX_DOS_PLATFORM");
        if (text && !ParseDosPlatform(text, platform)) {
            ADD_FAILURE() << "TAVRIX_DOS_PLATFORM=" << text << ": expected dosbox or freedos";
        }
        gSelected = platform;
    }
    return *gSelected;
}

void SelectDosPlatform(DosPlatform platform) { gSelected = platform; }

const char* DosPlatformName(DosPlatform platform) { return platform == DosPlatform::DosBox ? "DOSBox" : "FreeDOS"; }
