#pragma once

// How often ResumePopupContext was called on the host (it returns there).
extern int HostResumeRequests;
