#include "xirvat/dos/driver_state.h"

namespace xirvat {

// Zero-filled, with the output areas: start-up sets it up
// (SetUpDriverState), so the file does not carry seven kilobytes of zeros.
XirvatState DriverState{};

}  // namespace xirvat
