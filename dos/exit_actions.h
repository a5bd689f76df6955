#pragma once

// Runs the registered exit actions, the last registered first, until none
// is left.  Called by every program end except going resident.
void RunExitActions();
