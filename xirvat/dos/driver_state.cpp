#include "xirvat/dos/driver_state.h"

#include "resident/transient.h"

namespace xirvat {

// Last in the resident part: start-up keeps only the output areas that
// PORTS=n gives.
RESIDENT_TAIL XirvatState DriverState;

}  // namespace xirvat
