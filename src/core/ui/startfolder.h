#pragma once
// Which folder the program works in when it starts.
#include <QString>
#include <filesystem>

namespace vt::ui {

// The folder named on the command line; without one the current folder when it holds a game
// (as `scripts/run` and a developer start it), else the user's data folder (a start from the
// desktop's menu).
std::filesystem::path startFolder(const QString& named);

}  // namespace vt::ui
