// The start-up code goes into the DOS program only; the host tests build
// the portable part of it here, one source at a time.
#include "tavrix/startup/tavrix_start.cpp"
