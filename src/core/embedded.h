#pragma once
// The schema scripts and rules data files compiled into the program.
#include <string>
#include <string_view>
#include <vector>

namespace vt::embedded {

struct File {
    std::string path;  // relative to data/, e.g. "schema/game/10_games.sql"
    std::string_view content;
};

// All files whose path starts with `prefix`, in path order.
std::vector<File> files(std::string_view prefix);

}  // namespace vt::embedded
