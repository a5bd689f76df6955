// The number conversion, compiled into the start-up part: only the command
// line needs it, so none of it has to stay resident.
#include "common/number_conversion.cpp"
