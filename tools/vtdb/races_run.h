#pragma once
// The races of a folder's default game, as `vtdb races` lists them and `vtdb results --race`
// takes them (by id or by name).
#include <filesystem>
#include <string>
#include <vector>

#include "results/turnresults.h"

namespace vt::tools {

// By name. Raises VtError when the folder holds no game.
std::vector<results::ResultRace> racesInFolder(const std::filesystem::path& dir);

// The race's id from its id or its name (letter case aside); raises VtError naming the text
// when no race of the folder's game has it.
long raceByIdOrName(const std::filesystem::path& dir, const std::string& text);

}  // namespace vt::tools
