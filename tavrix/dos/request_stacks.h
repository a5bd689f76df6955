#pragma once
// The size of each level of tavrix's private request stacks.
#include "dos/request_stacks.h"
#include "tavrix/tavrix_state.h"

// 148 bytes at the deepest, on either level.
template <>
struct RequestStacksOf<tavrix::TavrixState> : RequestStackLevel<148 + 128> {};
