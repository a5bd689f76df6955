#include "tavrix/control_call.h"

namespace tavrix {

void ControlCall(RegisterFrame& frame, TavrixState& state) { ServeControlCall<ControlCallRules>(frame, state); }

}  // namespace tavrix
