#pragma once
#include "dos/driver_glue.h"
#include "tavrix/tavrix_state.h"

namespace tavrix {

DECLARE_DRIVER_GLUE(TavrixState)

}  // namespace tavrix
