#include "tavrix/dos/driver_state.h"

namespace tavrix {

// Braces: filled in by the compiler, so no start-up code has to run (and
// none has to stay resident) to set the identification text.
TavrixState DriverState{};

}  // namespace tavrix
