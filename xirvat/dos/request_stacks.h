#pragma once
// The size of each level of xirvat's private request stacks.
#include "dos/request_stacks.h"
#include "xirvat/xirvat_state.h"

// 170 bytes at the deepest on the outer level, 144 on the inner; 298,
// to a doubleword.
template <>
struct RequestStacksOf<xirvat::XirvatState> : RequestStackLevel<300> {};
