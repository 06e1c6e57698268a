#pragma once
// What this domain puts into the services registry: the "Referee's Guide" window.
namespace vt::ui {
void installGuideWindows();
}
