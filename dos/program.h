#pragma once

// Each DOS program defines its body here; returning from it ends the
// program with exit code 0 through the exit actions.
extern "C" void ProgramMain();
