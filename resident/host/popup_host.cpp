// Host stand-ins for the pop-up side of resident/popup_points.S.
#include "resident/host/popup_host.h"

#include "resident/popup.h"

int HostResumeRequests = 0;

FarPtr PopupBreakHandler() { return FarPtr{0x0300, 0xC800}; }
FarPtr PopupCriticalErrorHandler() { return FarPtr{0x0310, 0xC800}; }

// The DOS version continues in the dispatcher; here the caller carries on,
// and a test that plays the dispatcher sees the request.
void ResumePopupContext() { ++HostResumeRequests; }
