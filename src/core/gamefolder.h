#pragma once
// The folder the program works in: its settings, game and report databases, kept months and
// results all lie there.
#include <filesystem>
#include <optional>
#include <string>

namespace vt {

// Why `folder` cannot hold a game whose file is named `gameFileName`: the longest path the game
// makes in it and opens through the database library (a kept month's hidden copy in Months/, with
// its journal) would be longer than the library opens. Nothing when it can.
std::optional<std::string> folderPathTooLong(const std::filesystem::path& folder, const std::string& gameFileName = "Veltrane.mdb");
// The same of the folder of the game file `gameFile`.
std::optional<std::string> gamePathTooLong(const std::filesystem::path& gameFile);
// The longest the absolute path of a game folder may be.
std::size_t longestGameFolderPath(const std::string& gameFileName = "Veltrane.mdb");
// The longest name, below the game folder, of a file the game makes there ("Months/..." included).
std::size_t longestFileInGameFolder(const std::string& gameFileName);

// Whether `folder` holds a game folder's files (its settings or either database).
bool holdsGameFolder(const std::filesystem::path& folder);

// Makes `folder` (owner-only, with the parents it makes) when it is missing and, when it holds
// neither database, the settings and an empty game and report database, as `vtdb create` does. A
// folder that holds a game is left as it is. The user's data folder (`dataFolder`) must be a real
// folder; a folder named may be a link to one. Returns what stands in the way, or nothing.
std::optional<std::string> prepareGameFolder(const std::filesystem::path& folder, bool dataFolder = false);

}  // namespace vt
