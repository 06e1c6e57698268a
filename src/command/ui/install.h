#pragma once
// What the command domain puts into the services registry: its windows by id. Called once at
// start-up (and by tests that need them).
namespace vt::ui {

void installCommandWindows();

}  // namespace vt::ui
