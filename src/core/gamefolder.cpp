#include "core/gamefolder.h"

#include <sqlite3.h>

#include <string>

#include "core/gamedb.h"
#include "core/keptmonths.h"
#include "core/ownfolder.h"
#include "core/settings.h"
#include "core/startup.h"

namespace fs = std::filesystem;

namespace vt {

std::size_t longestGameFolderPath() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t most = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
    const std::size_t inside = 1 + std::char_traits<char>::length(months::kFolderName) + 1 + months::kLongestFileName;
    return most > inside + 1 ? most - inside - 1 : 0;
}

std::optional<std::string> folderPathTooLong(const fs::path& folder) {
    std::error_code ec;
    const fs::path full = fs::absolute(folder, ec);
    const std::size_t length = (ec ? folder : full).string().size();
    const std::size_t most = longestGameFolderPath();
    if (length <= most) return std::nullopt;
    return "The folder \"" + (ec ? folder : full).string() + "\" cannot hold a game: its path is too long for the database library (" +
           std::to_string(length) + " characters, at most " + std::to_string(most) + "). Choose a folder with a shorter path.";
}

bool holdsGameFolder(const fs::path& folder) {
    std::error_code ec;
    for (const char* name : {InstallSettings::kFileName, kDefaultGameFile, kReportFile})
        if (fs::exists(folder / name, ec)) return true;
    return false;
}

std::optional<std::string> prepareGameFolder(const fs::path& folder, bool dataFolder) {
    std::error_code ec;
    // The data folder is the program's own; a folder named is used as the user made it.
    if (auto problem = folderPathTooLong(folder)) return problem;
    if (auto problem = dataFolder ? ownFolderProblem(folder) : namedFolderProblem(folder)) return problem;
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
