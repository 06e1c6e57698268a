#pragma once
// The folder the program works in: its settings, game and report databases, kept months and
// results all lie there.
#include <filesystem>
#include <optional>
#include <string>

namespace vt {

// Whether `folder` holds a game folder's files (its settings or either database).
bool holdsGameFolder(const std::filesystem::path& folder);

// Makes `folder` (owner-only) when it is missing and, when it holds neither database, the
// settings and an empty game and report database, as `vtdb create` does. A folder that holds a
// game is left as it is. Returns what stands in the way, or nothing.
std::optional<std::string> prepareGameFolder(const std::filesystem::path& folder);

}  // namespace vt
