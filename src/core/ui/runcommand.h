#pragma once
// The window's side of a command: it shows the refusal a command returns (a command itself never
// shows anything).
#include "core/command.h"
#include "core/dialogs.h"

namespace vt {

// For windows that ask a question first: whether `cmd` may run now (read in an action of its
// own); its refusal is shown when not. run() checks again when it runs.
template <Command C>
bool mayRun(const C& cmd) {
    CommandRefusal r;
    if (!runAction(C::command, [&] { r = refusalNow(cmd); })) return false;
    if (r) dialogs().message(*r);
    return !r;
}

// For windows that read their boxes only once the referee's right is clear: whether `access` holds
// the right of C (a command on no race's rows); the refusal is shown when not.
template <Command C>
bool mayGive(const RaceAccess& access) {
    CommandRefusal r;
    if (!runAction(C::command, [&] { r = checkRight(C::command, access, RaceId(), notCoveredText<C>(), refereeOnlyText<C>()); }))
        return false;
    if (r) dialogs().message(*r);
    return !r;
}

// For windows: runs `cmd` and shows its refusal. True when it was applied and stored.
template <Command C>
bool runShown(C& cmd) {
    const CommandResult r = run(cmd);
    if (r.refused()) dialogs().message(r.refusal);
    return r.done;
}

}  // namespace vt
