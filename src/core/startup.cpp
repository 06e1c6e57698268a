#include "core/startup.h"
#include "core/gamefolder.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/context.h"
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/gamelock.h"
#include "core/keptmonths.h"
#include "core/ownfolder.h"
#include "core/installsettings.h"

namespace fs = std::filesystem;

namespace vt {

namespace {
std::string quoted(const std::string& path) { return "\"" + path + "\""; }
}  // namespace

std::string libraryReason(const VtError& e) {
    const std::string& d = e.description();
    const auto open = d.rfind(" (");
    if (open == std::string::npos || d.size() < 2 || d.substr(d.size() - 2) != ").") return {};
    return d.substr(open, d.size() - 1 - open);
}

namespace {
std::string sqliteReason(const VtError& e) { return libraryReason(e); }
// The newest whole kept month beside a damaged game, and the line that puts it back.
std::string wayBack(const std::string& path) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? std::string() : months::newestWholeBeside(path, ctx().settings.databasePassword, here.string());
}
std::string damaged(const std::string& path, const VtError& e) {
    return months::damagedFileText(path, ctx().settings.databasePassword, sqliteReason(e)) + wayBack(path);
}
// Why the database at `path` could be opened but never saved to, if so.
std::optional<std::string> notWritable(const std::string& path, Database& db) {
    if (sqlite3_db_readonly(db.handle(), "main") == 1)
        return "The game database " + quoted(path) +
               (db.readOnlyError() ? " cannot be written (" + systemErrorText(db.readOnlyError()) + ")" : std::string(" is read-only")) +
               ", so nothing could be saved to it. Make the file writable, or select another game database.";
    const fs::path folder = fs::absolute(path).parent_path();
    if (::access(folder.c_str(), W_OK) != 0)
        return "The folder " + quoted(folder.string()) + " of the game database cannot be written (" +
               systemErrorText(errno) +
               "): the database keeps its journal there while it saves. Make the folder writable, or select "
               "another game database.";
    return std::nullopt;
}
}  // namespace

std::optional<std::string> changeWorkingFolder(const std::string& folder) {
    if (folder.empty()) return std::string("No folder was given.");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "The folder " + quoted(folder) + " does not exist.";
    if (auto problem = folderPathTooLong(folder)) return problem;
    fs::current_path(folder, ec);
    if (ec) return "The folder " + quoted(folder) + " cannot be used: " + systemErrorText(ec.value()) + ".";
    return std::nullopt;
}

void openReportDatabase() {
    ctx().report.reset();
    ctx().report = Database::open(kReportFile, std::nullopt);
}

std::string damagedGameText(const std::string& path, const std::string& reason) {
    return "The game database " + quoted(path) + " is damaged: some of its pages cannot be read" + reason + ". Restore it from a backup copy.";
}

namespace {
struct GamePath {
    std::string MainDataPath;
    VT_COLUMNS(GamePath, MainDataPath)
};
}  // namespace

std::string gameDatabasePath() {
    auto env = rows::queryFirst<GamePath>(dbReport(), "select MainDataPath from EnvVar");
    if (!env) return kDefaultGameFile;
    return env->MainDataPath;
}

std::optional<std::string> openGameDatabase(const std::string& path) {
    ctx().game.reset();
    std::error_code ec;
    if (path.empty()) return std::string("No game database is named in Report.mdb (EnvVar.MainDataPath is empty).");
    if (!ctx().settings.unreadable.empty()) return ctx().settings.unreadable;
    if (!fs::exists(path, ec)) return "The game database " + quoted(path) + " was not found.";
    if (auto problem = gamePathTooLong(path)) return problem;
    // An emptied file would open as a new database of no tables. One of a size that is no whole
    // number of pages is told by the open: cut short when it is encrypted, else no game database.
    const auto size = fs::file_size(path, ec);
    if (!ec && fs::is_regular_file(path, ec) && size == 0)
        return months::damagedFileText(path, ctx().settings.databasePassword, "") + wayBack(path);
    // Held before the file is read, so no vtdb command starts writing it meanwhile.
    std::shared_ptr<GameHold> held;
    try {
        held = GameHold::take(path, GameHold::By::Program);
    } catch (const VtError& e) {
        return e.description();
    }
    std::shared_ptr<Database> db;
    try {
        try {
            // The keys the month's page check and the kept months use are made beside the open's.
            PageKeys::prepare(path, ctx().settings.databasePassword);
            db = Database::open(path, ctx().settings.databasePassword);
        } catch (const VtError& e) {
            // A file made before installations had keys of their own opens with the built-in one,
            // which then serves this game (its kept months are keyed alike).
            if (e.number() != err::NotADatabase || ctx().settings.databasePassword == kBuiltInDatabasePassword) throw;
            try {
                db = Database::open(path, std::string(kBuiltInDatabasePassword));
            } catch (const VtError&) {
                throw e;
            }
            ctx().settings.databasePassword = kBuiltInDatabasePassword;
        }
    } catch (const VtError& e) {
        // Beside kept months of this key the file that opens as no database is the game, damaged.
        if (e.number() == err::Damaged || (e.number() == err::NotADatabase && months::isGameOfKeptMonths(path, ctx().settings.databasePassword)))
            return damaged(path, e);
        if (e.number() == err::Locked)
            return "The game database " + quoted(path) + " is in use by another program, which keeps it locked" +
                   sqliteReason(e) + ". Close that program and try again, or select another game database.";
        // The machine's condition (a failing or full disk, a refused right) in its own words.
        if (e.isCondition()) return e.description();
        if (e.number() == err::CannotOpen)
            return "The game database " + quoted(path) + " cannot be read" + sqliteReason(e) +
                   ". Check that it is a file this user may read and write, or select another game database.";
        // Said as vtdb says it.
        return e.description();
    }
    if (auto problem = notWritable(path, *db)) return problem;
    std::vector<std::string> missing;
    try {
        // A quick check of the pages at every start, limited in time so a large campaign still
        // starts at once; a file not closed cleanly last time gets a longer look.
        // Every page against the check it carries, as the month and vtdb read them (quick where
        // the file is known whole), so all of them call one file damaged or whole.
        if (const std::string cause = months::failingPageCause(*db, ctx().settings.databasePassword); !cause.empty())
            return damagedGameText(path, cause) + wayBack(path);
        checkPages(*db, wasClosedCleanly(*db) ? kStartupPageCheck : kUncleanStartupPageCheck);
        addNewTables(*db);
        missing = checkGameDatabase(*db, false);
    } catch (const VtError& e) {
        if (e.number() == err::Damaged) return damaged(path, e);
        // The machine's condition says itself which file could not be read, and why.
        if (e.isCondition()) return e.description();
        return "The game database " + quoted(path) + " cannot be read: " + e.description();
    }
    if (!missing.empty()) {
        std::string text = "The game database " + quoted(path) + " is not complete: ";
        const std::size_t shown = std::min<std::size_t>(missing.size(), 5);
        for (std::size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + missing[i];
        if (missing.size() > shown) text += "; and " + std::to_string(missing.size() - shown) + " more";
        return text + ".";
    }
    // A file made by an older program keeps a rollback journal until opened here.
    db->useWriteAheadLog();
    try {
        markInUseUntilClosed(*db);
    } catch (const VtError& e) {
        return e.description();
    }
    db->keepWhileOpen(std::move(held));
    removeStrayPartialsBeside(path);
    ctx().game = std::move(db);
    return std::nullopt;
}

std::optional<std::string> openDatabases() {
    ctx().game.reset();
    try {
        openReportDatabase();
    } catch (const VtError& e) {
        fs::path where = fs::current_path() / kReportFile;
        // A condition of the machine names its cause (a failing disk, a refused right).
        return "The report database " + quoted(where.string()) + " cannot be opened" +
               (e.isCondition() ? ": " + e.description() : std::string("."));
    }
    std::string path;
    try {
        path = gameDatabasePath();
    } catch (const VtError& e) {
        return "The report database " + quoted(std::string(kReportFile)) + " cannot be read: " + e.description();
    }
    return openGameDatabase(path);
}

void storeGameDatabasePath(const std::string& path) {
    Database& db = dbReport();
    Transaction t(db);
    if (db.scalar("select count(*) from EnvVar").toLongOr(0) == 0)
        db.execute("insert into EnvVar (MainDataPath) values (?)", {Variant(path)});
    else
        db.execute("update EnvVar set MainDataPath = ?", {Variant(path)});
    t.commit();
}

std::string compactTargetFor(const std::string& path) {
    if (path.size() < 4) return path + "Compact.mdb";
    return path.substr(0, path.size() - 4) + "Compact.mdb";
}

std::optional<std::string> compactGameDatabase(const std::string& source) {
    const std::string target = compactTargetFor(source);
    std::optional<std::string> problem;
    std::error_code ec;
    ctx().game.reset();  // frees the file even when it is the one in use
    if (!fs::exists(source, ec)) {
        problem = "The database " + quoted(source) + " was not found. Nothing was compacted.";
    } else if (fs::exists(target, ec)) {
        problem = "The file " + quoted(target) +
                  " already exists from an earlier compaction. Move or delete it, then compact again.";
    } else {
        std::shared_ptr<Database> src;
        try {
            src = Database::open(source, ctx().settings.databasePassword);
        } catch (const VtError&) {
            problem = "The database " + quoted(source) +
                      " cannot be opened: it is not a game database, or it was not made with this installation's "
                      "database password. Nothing was compacted.";
        }
        if (src) {
            try {
                src->compactTo(target, ctx().settings.databasePassword);
            } catch (const VtError& e) {
                problem = "The database " + quoted(source) + " could not be compacted: " + e.description();
                src.reset();
                fs::remove(target, ec);  // never leave half a copy behind
            }
        }
    }
    // The program goes on with the databases its EnvVar names, not with the copy.
    if (auto reopen = openDatabases()) {
        if (problem)
            problem = *problem + "\n" + *reopen;
        else
            problem = "The compacted copy " + quoted(target) +
                      " was written, but the working databases could not be opened again: " + *reopen;
    }
    return problem;
}

}  // namespace vt
