#pragma once
// Putting the process-wide state back (the log-on state, the game's settings and core/state.h's),
// apart from the state itself, so that what only resets it does not rebuild when it changes.

namespace vt {

// Start-up's reset of the state (everything back to its first value).
void resetStateForStartUp();
// The reset after another game database was opened: the log-on state and the game selection
// are cleared; the switches, bSMPrompt and bXOLoadout keep their values.
void resetStateForReopen();

}  // namespace vt
