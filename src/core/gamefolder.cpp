#include "core/gamefolder.h"

#include "core/gamedb.h"
#include "core/settings.h"
#include "core/startup.h"

namespace fs = std::filesystem;

namespace vt {

namespace {

// Makes `folder` and each missing folder above it its owner's alone: the data folder the program
// makes in a new home (~/.local/share) is 0700, as the XDG base-directory rules ask.
void makeOwnerOnlyFolders(const fs::path& folder, std::error_code& ec) {
    if (fs::exists(folder, ec) || ec) return;
    if (const fs::path up = folder.parent_path(); !up.empty() && up != folder) makeOwnerOnlyFolders(up, ec);
    if (!ec && fs::create_directory(folder, ec)) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

}  // namespace

bool holdsGameFolder(const fs::path& folder) {
    std::error_code ec;
    for (const char* name : {InstallSettings::kFileName, kDefaultGameFile, kReportFile})
        if (fs::exists(folder / name, ec)) return true;
    return false;
}

std::optional<std::string> prepareGameFolder(const fs::path& folder) {
    std::error_code ec;
    makeOwnerOnlyFolders(folder, ec);
    if (!fs::is_directory(folder, ec)) return "The game folder " + folder.string() + " cannot be made.";
    const fs::path game = folder / kDefaultGameFile, report = folder / kReportFile;
    if (fs::exists(game, ec) || fs::exists(report, ec)) return std::nullopt;
    const fs::path ini = folder / InstallSettings::kFileName;
    const bool newIni = !fs::exists(ini, ec);
    try {
        InstallSettings::writeDefaultsIfMissing(ini.string());
        const InstallSettings s = InstallSettings::load(ini.string());
        createGameDatabase(game.string(), s.databasePassword);
        createReportDatabase(report.string());
    } catch (const std::exception& e) {
        // Leave the folder as it was found.
        fs::remove(game, ec);
        fs::remove(report, ec);
        if (newIni) fs::remove(ini, ec);
        return "The game folder " + folder.string() + " cannot be made ready: " + std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace vt
