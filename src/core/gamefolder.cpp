#include "core/gamefolder.h"

#include <sqlite3.h>

#include <string>

#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/keptmonths.h"
#include "core/ownfolder.h"
#include "core/settings.h"
#include "core/startup.h"

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vt {

namespace {
// The library's own limit on a path it opens.
std::size_t libraryPathLimit() {
    Database::startLibrary();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
}
}  // namespace

std::size_t longestFileInGameFolder(const std::string& gameFileName) {
    // In Months/: a kept month's hidden copy with its journal, or the hidden copy a restore writes
    // over a game file no connection opens (named after the game file), with its journal.
    const std::size_t months = std::char_traits<char>::length(months::kFolderName) + 1 +
                               std::max(months::kLongestFileName, months::longestRestoreFileName(gameFileName));
    // Beside the game: its journal or log, its compacted copy with the journal of the attached
    // file, the record of its pages known whole.
    const std::size_t beside = std::max({gameFileName.size() + 8, compactTargetFor(gameFileName).size() + 8, gameFileName.size() + 7});
    return std::max(months, beside);
}

std::size_t longestGameFolderPath(const std::string& gameFileName) {
    const std::size_t most = libraryPathLimit();
    const std::size_t inside = 1 + longestFileInGameFolder(gameFileName);
    // The library leaves room for the ending nul in its limit.
    return most > inside + 1 ? most - inside - 1 : 0;
}

std::optional<std::string> folderPathTooLong(const fs::path& folder, const std::string& gameFileName) {
    std::error_code ec;
    const fs::path full = fs::absolute(folder, ec);
    const std::size_t length = (ec ? folder : full).string().size();
    const std::size_t most = longestGameFolderPath(gameFileName);
    if (length <= most) return std::nullopt;
    return "The folder \"" + (ec ? folder : full).string() + "\" cannot hold a game: its path is too long for the database library (" +
           std::to_string(length) + " characters, at most " + std::to_string(most) +
           "): the longest file the game makes in it, a kept month being written, adds " +
           std::to_string(longestFileInGameFolder(gameFileName) + 1) + " characters to it, and the library opens paths of at most " +
           std::to_string(libraryPathLimit() - 1) + " characters. Choose a folder with a shorter path.";
}

std::optional<std::string> gamePathTooLong(const fs::path& gameFile) {
    std::error_code ec;
    const fs::path full = fs::absolute(gameFile, ec);
    return folderPathTooLong((ec ? gameFile : full).parent_path(), (ec ? gameFile : full).filename().string());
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
        // Not made with a password other than the one the file holds.
        if (!s.unreadable.empty()) throw std::runtime_error(s.unreadable);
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
