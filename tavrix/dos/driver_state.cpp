#include "tavrix/dos/driver_state.h"

namespace tavrix {

// Braces: the identification text and the channel range are filled in by
// the compiler, so that a state no start-up has touched already names the
// driver.
TavrixState DriverState{};

}  // namespace tavrix
