#include "dos/exit_actions.h"

#include "dos/runtime.h"

namespace {
ExitAction gExitAction = nullptr;
}

ExitAction RegisterExitAction(ExitAction action) {
    ExitAction before = gExitAction;
    gExitAction = action;
    return before;
}

void RunExitActions() {
    // Each action re-registers the one it displaced before doing its work,
    // so taking the current one off first walks the chain backwards.
    while (gExitAction != nullptr) {
        ExitAction action = gExitAction;
        gExitAction = nullptr;
        action();
    }
}
