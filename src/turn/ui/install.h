#pragma once
// What this domain puts into the services registry: the month's steps and "Next Turn".
namespace vt::ui {

void installTurnWindows();

}  // namespace vt::ui
