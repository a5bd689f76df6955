#pragma once
#include <gtest/gtest.h>

#include <string>

// The DOS the emulator tests run on.  Every test executable is registered
// with ctest once per platform; TAVRIX_DOS_PLATFORM picks the one a run
// uses (dosbox, the default, or freedos).
enum class DosPlatform { DosBox, FreeDos };

DosPlatform SelectedDosPlatform();
// Overrides TAVRIX_DOS_PLATFORM for this process (the main job's --platform).
void SelectDosPlatform(DosPlatform platform);
const char* DosPlatformName(DosPlatform platform);
// "dosbox" or "freedos"; false for anything else.
bool ParseDosPlatform(const std::string& text, DosPlatform& platform);

// The first line of a test that cannot run everywhere:
//   TAVRIX_ONLY_ON(DosBox, "counts instructions at DOSBox's fixed cycles");
#define TAVRIX_ONLY_ON(platform, reason)                         \
    if (SelectedDosPlatform() != DosPlatform::platform)          \
    GTEST_SKIP() << "runs on " << DosPlatformName(DosPlatform::platform) << " only: " << reason
