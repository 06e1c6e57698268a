#pragma once
// What every vtdb command reads of the folder it is given: its settings (the folder's veltrane.ini,
// else the current folder's), each refused value told on standard error once.
#include <filesystem>
#include <memory>

#include "core/db/database.h"
#include "core/installsettings.h"
#include "row/ids.h"

namespace vt::tools {

InstallSettings folderSettings(const std::filesystem::path& dir);
// The same for an ini file named outright.
InstallSettings loadSettings(const std::filesystem::path& ini);

// The half-made folders beside `target` (".NAME.partial-PID") left by campaigns that were killed:
// each of a process that no longer runs, a real folder of this user holding nothing but what a
// run writes there. Every command that opens a folder's game sweeps beside it.
void removeStrayCampaignWork(const std::filesystem::path& target);

// A folder's game database, its settings and its default game.
struct FolderGame {
    InstallSettings settings;
    std::filesystem::path file;
    std::shared_ptr<Database> db;
    GameId gameID;
    std::string damage;  // opened ToMend: why the file is damaged, when it is
};
enum class Opening { Whole, ToMend };
// Opens DIR's game database (the page check's keys made beside the open's own). A damaged file is
// refused with the newest kept month that passes and the line that puts it back. Opened ToMend
// (for a restore), a damaged file whose first page fits the key is opened still, and its game is
// known by the names of its kept copies when its own rows cannot be read.
FolderGame openFolderGame(const std::filesystem::path& dir, Opening how = Opening::Whole);

}  // namespace vt::tools
