#pragma once
// What this domain puts into the services registry: the "Turn Results" window.
namespace vt::ui {
void installResultsWindows();
}
