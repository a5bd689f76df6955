#pragma once
#include <stdint.h>

// The release both drivers' banners name ("TAVRIX V2.2:  ..."); VERSION
// holds the same number for the archives.
constexpr uint8_t kMajorVersion = 2;
constexpr uint8_t kMinorVersion = 2;
inline constexpr char kMakersNotice[] = "Copyright (c) the Tavrix developers";
