#include "xirvat/dos/driver_state.h"

namespace xirvat {

XirvatState DriverState;

}  // namespace xirvat
