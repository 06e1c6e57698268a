#pragma once
// Writes the turn results of a folder's default game from the command line, as "Turn Results"
// does: of the game's current turn, or of an earlier turn from the newest kept copy of it.
#include <filesystem>
#include <optional>
#include <vector>

namespace vt::tools {

struct ResultsRun {
    int turn = 0;
    std::vector<std::filesystem::path> files;
};

// Writes into DIR/Results. Raises VtError when the turn has no kept copy or the race is not in
// the game.
ResultsRun writeResultsInFolder(const std::filesystem::path& dir, std::optional<int> turn, std::optional<long> race);

}  // namespace vt::tools
