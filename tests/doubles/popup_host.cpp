// Host stand-ins for the pop-up side of resident/popup_points.S.
#include "tests/doubles/popup_host.h"

#include "resident/popup.h"

int HostResumeRequests = 0;
bool HostDispatcherRunning = false;
std::vector<uint8_t> HostCriticalByteAtPspCalls;

FarPtr PopupBreakHandler() { return FarPtr{0x0300, 0xC800}; }
FarPtr PopupCriticalErrorHandler() { return FarPtr{0x0310, 0xC800}; }

void ResumePopupContext() {
    ++HostResumeRequests;
    if (HostDispatcherRunning) throw HostPopupResumed{};
}
