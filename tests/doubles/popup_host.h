#pragma once
#include <stdint.h>

#include <vector>

// What the host stand-ins of the pop-up side record for the tests.

// How often ResumePopupContext was called.  On DOS it never returns: it
// continues in the dispatcher.  Here it throws HostPopupResumed while a
// test that plays the dispatcher says one runs, and returns otherwise.
extern int HostResumeRequests;
extern bool HostDispatcherRunning;
struct HostPopupResumed {};
// DOS's critical-error byte at each PSP call (AH=50h and 51h), in order.
extern std::vector<uint8_t> HostCriticalByteAtPspCalls;
