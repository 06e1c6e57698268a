#pragma once
// The program's own folders (the game folder it makes, the data folder, Months, Results and the
// like inside a game folder): real folders, never followed through a symbolic link. A folder the
// program makes is owner-only, and so is every parent it makes on the way; a folder that was
// already there keeps its mode.
#include <filesystem>
#include <optional>
#include <string>

namespace vt {

// The folders beside a game file that the program writes whole files into, each through a hidden
// partial file (".NAME.partial-PID") renamed when whole.
inline constexpr const char* kMonthsFolderName = "Months";
inline constexpr const char* kResultsFolderName = "Results";
// The partial file for `target`, of this process.
std::filesystem::path partialFor(const std::filesystem::path& target);
bool isPartialName(const std::string& name);
// Removes from `folder` the partial files left by programs that no longer run (killed while they
// wrote), and any older than an hour; a running program's own stay. Nothing through a link.
void removeStrayPartials(const std::filesystem::path& folder);
// The same for every such folder beside the game file `gameFile`.
void removeStrayPartialsBeside(const std::filesystem::path& gameFile);

// Makes `folder` when it is missing; nothing when it is (now) a real folder, else what stands in
// the way, naming the path: a symbolic link, a file, a path too long, a folder without rights.
std::optional<std::string> ownFolderProblem(const std::filesystem::path& folder);
// The same, raising the problem as a plain condition. `privateFiles`: what goes into it is no one
// else's to read (every race's results), so a real folder of this user already there is made
// owner-only too; one of another user, or behind a link, never.
void ownFolder(const std::filesystem::path& folder, bool privateFiles = false);

// A folder the user named (a game folder given to the program or to vtdb): one that is there is
// used as it is, a link to a folder too; a missing one is made as ownFolderProblem makes it.
std::optional<std::string> namedFolderProblem(const std::filesystem::path& folder);

// What stands in the way of reaching `path`: a name in it too long, a part of it a file, a folder
// on the way without rights; nothing when it can be reached or simply is not there.
std::optional<std::string> reachProblem(const std::filesystem::path& path);

// Without making anything: what is wrong with `folder` when it is there and is not a real folder
// (a missing folder is none of its business).
std::optional<std::string> realFolderProblem(const std::filesystem::path& folder);
void requireRealFolder(const std::filesystem::path& folder);

}  // namespace vt
