// The start-up sources are transient DOS code with no host library of
// their own; the tests compile them here.
#include "xirvat/startup/fossil_detect.cpp"
#include "xirvat/startup/fossil_report.cpp"
#include "xirvat/startup/xirvat_start.cpp"
