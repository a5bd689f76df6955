#pragma once
#include "common/register_frame.h"

// One call on a simulated lower driver, as it came in and as it went back:
// the entry of both doubles' call logs, so a test reads either the same way.
struct SimLowerCall {
    RegisterFrame Before;
    RegisterFrame After;
};
