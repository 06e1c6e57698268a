#pragma once
// What this domain puts into the services registry: its windows by id and the runs the shell and
// other domains reach through it. Called once at start-up (and by tests that need them).
namespace vt::ui {

void installShipWindows();

}  // namespace vt::ui
