#include "core/settings.h"
#include "folder.h"

#include <cerrno>
#include <charconv>
#include <iostream>
#include <mutex>
#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/db/pagecheck.h"
#include "core/errors.h"
#include "core/gamefolder.h"
#include "core/startup.h"
#include "core/keptmonths.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

// The keys the page check and the kept months need are derived here once, and the file is opened
// with them: SQLCipher then derives nothing a second time. A file they do not open (another key,
// damage) is opened with the password, which tells why.
std::shared_ptr<Database> openDerived(const std::string& file, const std::string& key) {
    if (const auto keys = key.empty() ? nullptr : PageKeys::forFile(file, key)) {
        try {
            return Database::open(file, keys->rawKey());
        } catch (const VtError& e) {
            if (e.number() == err::Locked) throw;  // waited for once
        }
    }
    return Database::open(file, key);
}

// The record of the game file known whole, made with it.
std::string wholeRecordName() { return months::knownWholeFile("Veltrane.mdb").filename().string(); }

}  // namespace

void removeStrayCampaignWork(const fs::path& target) {
    const std::string prefix = "." + target.filename().string() + ".partial-";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [end, bad] = std::from_chars(first, last, pid);
        if (bad != std::errc() || end != last || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        bool ours = true;
        std::error_code fec;
        for (const auto& f : fs::directory_iterator(e.path(), fec)) {
            const std::string file = f.path().filename().string();
            bool known = file == InstallSettings::kFileName || file == wholeRecordName();
            for (const char* db : {"Veltrane.mdb", "Report.mdb"}) {
                known = known || file == db;
                for (const std::string& side : Database::sideFiles(db)) known = known || file == side;
            }
            if (!known || !f.is_regular_file(fec) || f.is_symlink(fec)) ours = false;
        }
        if (ours && !fec) fs::remove_all(e.path(), fec);
    }
}

InstallSettings loadSettings(const fs::path& ini) {
    InstallSettings s = InstallSettings::load(ini.string());
    // Its password unknown, any game would read as one of another password.
    if (!s.unreadable.empty()) throw VtError::condition(err::CannotOpen, kProgramSource, s.unreadable);
    // A campaign reads its file several times: each refusal is told once.
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard hold(lock);
    for (const std::string& r : s.refused)
        if (told.insert(r).second) std::cerr << "vtdb: " << r << "\n";
    return s;
}

InstallSettings folderSettings(const fs::path& dir) {
    std::error_code ec;
    fs::path ini = dir / InstallSettings::kFileName;
    if (!fs::exists(ini, ec)) ini = InstallSettings::kFileName;
    return loadSettings(ini);
}

FolderGame openFolderGame(const fs::path& dir, Opening how) {
    FolderGame g;
    // Refused before the game is opened: its months would end and then not open again.
    if (auto problem = folderPathTooLong(dir)) throw VtError::condition(err::CannotOpen, kProgramSource, *problem);
    // A campaign killed before it was moved into place left its work beside the folder.
    removeStrayCampaignWork(fs::absolute(dir));
    {
        std::error_code ec;
        if (!fs::exists(dir, ec)) throw VtError(err::CannotOpen, kProgramSource, "The folder " + dir.string() + " does not exist");
        if (!fs::is_directory(dir, ec))
            throw VtError(err::CannotOpen, kProgramSource, dir.string() + " is a file, not a game folder: give the folder that holds Veltrane.mdb");
    }
    g.settings = folderSettings(dir);
    g.file = dir / "Veltrane.mdb";
    if (!fs::is_regular_file(g.file)) throw VtError(err::CannotOpen, kProgramSource, g.file.string() + " does not exist");
    const std::string& key = g.settings.databasePassword;
    // The damaged game's message as the program gives it, with the way back from here.
    const auto refused = [&](const VtError& e) {
        return VtError::condition(err::Damaged, e.source(),
                                  months::damagedFileText(g.file.string(), key, libraryReason(e)) +
                                      months::newestWholeBeside(g.file.string(), key, dir.string()));
    };
    std::error_code ec;
    // An emptied file would open as a new database of no tables.
    if (fs::file_size(g.file, ec) == 0 && !ec)
        throw refused(VtError(err::Damaged, kProgramSource,
                              "The database '" + g.file.string() + "' is damaged: it is empty. Restore it from a backup copy."));
    try {
        g.db = openDerived(g.file.string(), key);
    } catch (const VtError& e) {
        // Beside kept months of this key it is the game, damaged (cut inside its first page, its
        // header wiped, another file copied over it), not another password's file.
        if (e.number() == err::NotADatabase && months::isGameOfKeptMonths(g.file.string(), key)) throw refused(e);
        // Its password is in the folder's settings: without them it was tried with another's.
        std::error_code ec;
        if (e.number() == err::NotADatabase && !fs::exists(dir / InstallSettings::kFileName, ec))
            throw VtError(err::NotADatabase, e.source(),
                          "The folder " + dir.string() + " has no " + InstallSettings::kFileName +
                              " (the settings that hold its game's database password), so " + g.file.string() +
                              " was read with another password, which does not fit it: put the game's " + InstallSettings::kFileName +
                              " beside it.");
        if (e.number() != err::Damaged) throw;
        if (how != Opening::ToMend) throw refused(e);
        g.damage = months::damagedFileText(g.file.string(), key, libraryReason(e));
        try {
            g.db = Database::openToMend(g.file.string(), key);
        } catch (const VtError&) {
            throw refused(e);
        }
    }
    try {
        long id = g.db->scalar("SELECT DefaultGameID FROM App WHERE DefaultGameID IN (SELECT GameID FROM Game)").toLongOr(0);
        if (id == 0) id = g.db->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
        g.gameID = GameId(static_cast<int32_t>(id));
    } catch (const VtError& e) {
        // A file that opens as a database of no tables (cut to a few bytes) is the damaged game of
        // the kept months beside it: put back in its place as no connection opens it.
        if (e.number() == err::TableNotFound && g.damage.empty() && months::isGameOfKeptMonths(g.file.string(), key)) throw refused(e);
        if (e.number() != err::Damaged) throw;
        if (how != Opening::ToMend) throw refused(e);
        if (g.damage.empty()) g.damage = months::damagedFileText(g.file.string(), key, libraryReason(e));
        // The copies beside it name the game, when they name one.
        const auto known = months::gameByItsCopies(g.file.string(), key);
        if (!known) throw refused(e);
        g.gameID = known->gameID;
    }
    if (!g.gameID) throw VtError(err::NoCurrentRecord, kProgramSource, g.file.string() + " holds no game");
    // As the program opens it: a file made by an older program keeps a rollback journal until then.
    if (g.damage.empty()) g.db->useWriteAheadLog();
    return g;
}

}  // namespace vt::tools
