#include "core/keptmonths.h"
#include "core/keptshared.h"

#include "core/db/checkwords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/startup.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/gamelock.h"
#include "core/numbers.h"
#include "core/ownfolder.h"
#include "core/services.h"
#include "core/windowids.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

// The advice of a damaged game's message, the program's and vtdb's alike: the turn the game was
// at and the newest copy of its line that passes (`why` gives nothing), with the way to put it
// back. A newer copy that only cannot be read is named with what makes it readable, so it is not
// lost for a right or a disk. `menu`: the program holds the game open, so its own restore is the
// way (vtdb writes no game the program holds); elsewhere, at its start or in vtdb, vtdb's, once
// the program has closed the game where it holds it (`held`).
std::string wayBackText(const std::vector<KeptMonth>& line, int gameTurn, const std::string& workingFolder,
                        const std::function<std::optional<std::string>(const KeptMonth&)>& why, bool menu, bool held) {
    // Quoted as a shell reads it, so the line can be copied as it stands.
    const auto shellQuoted = [](const std::string& text) {
        std::string out = "'";
        for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    const std::string vtdb = "vtdb restore " + shellQuoted(workingFolder);
    const std::string was = gameTurn >= 0 ? " The game was at turn " + std::to_string(gameTurn) + "." : std::string();
    // The newest copy that only cannot be read, named with why and what makes it readable.
    const KeptMonth* unreadable = nullptr;
    std::string cause;
    const auto readable = [&](const std::string& then) {
        return "cannot be read (" + cause + "): let this user read it (chmod u+r " + shellQuoted(unreadable->file.string()) + ")" + then;
    };
    const auto way = [&](const KeptMonth& k) {
        const std::string closed = held ? " once the game is closed in the program (Game, Exit)" : "";
        return (menu ? std::string(kRestoreMenuPath) : vtdb + " --turn " + std::to_string(k.turn) + closed) + " (" + vtdb;
    };
    for (const KeptMonth& k : line) {
        const auto not_ = why(k);
        if (not_ && !unreadable && not_->rfind(kCannotRead, 0) == 0) {
            unreadable = &k;
            cause = not_->substr(std::strlen(kCannotRead));
            cause = cause.substr(0, cause.find(')'));
        }
        if (not_) continue;
        const std::string newer = unreadable ? " The newer kept month of turn " + std::to_string(unreadable->turn) + " (" +
                                                   unreadable->file.filename().string() + ") " + readable(" and it can be put back instead.")
                                             : std::string();
        return was + newer + " The newest kept month of its line that passes its check is turn " + std::to_string(k.turn) + " (" +
               (k.beforeRestore ? "before a restore" : "before its month was ended") + ", taken " + k.taken + "): put it back with " +
               way(k) + " --list lists every kept month with its check).";
    }
    if (unreadable)
        return was + " No kept month of its line that can be read passes its check. The newest, of turn " + std::to_string(unreadable->turn) +
               " (" + unreadable->file.filename().string() + "), " + readable(", then put it back with ") + way(*unreadable) +
               " --list lists them).";
    return was + " No kept month of its line passes its check (" + vtdb + " --list lists them).";
}

}  // namespace

// The newest copy of the game's line that passes its check, in words for the damaged file's message.
std::string newestWholeText(const Game& game) {
    std::vector<Listed> copies;
    try {
        copies = list(game);
    } catch (const VtError& e) {
        return " " + e.description();
    }
    std::vector<KeptMonth> line;
    std::map<std::string, std::string> listedDamage;
    for (const Listed& l : copies)
        if (l.onLine) line.push_back(l.copy), listedDamage[l.copy.file.string()] = l.damage;
    const bool menu = services().windows.count(win::frmRestoreMonth) > 0 && ctx().game && ctx().game->path() == game.path;
    const bool held = !menu && GameHold::heldByProgram(game.path);
    return wayBackText(
        line, game.turn, fs::absolute(game.path).parent_path().string(),
        [&](const KeptMonth& k) -> std::optional<std::string> {
            if (const std::string& listed = listedDamage[k.file.string()]; !listed.empty()) return listed;
            return describe(game, k, "PRAGMA quick_check(1)");
        },
        menu, held);
}

std::string newestWholeBeside(const std::string& gameFile, const std::string& key, const std::string& workingFolder) {
    // The file's own game id cannot be read from a damaged file: any copy named for a game
    // beside it is a copy of it, as the folder is the file's own. Its line is the one kept
    // beside the copies.
    const fs::path folder = folderFor(gameFile);
    std::vector<KeptMonth> copies;
    try {
        copies = named(folder);
    } catch (const VtError& e) {
        return " " + e.description();
    }
    if (copies.empty()) return "";
    const auto line = readLineBeside(folder);
    if (line) {
        std::erase_if(copies, [&](const KeptMonth& k) { return k.gameID != line->gameID; });
        copies = onLine(copies, line->tip, line->turn);
    }
    return wayBackText(copies, line ? line->turn : -1, workingFolder, [&](const KeptMonth& k) { return damage(k, key, false); }, false,
                       GameHold::heldByAnotherProgram(gameFile));
}

std::string failingPageCause(unsigned page, long long pages) {
    // A page past the file's own count: the file grew, something was written after its end.
    if (pages > 0 && page > pages)
        return " (it is longer than its " + std::to_string(pages) + " pages: its page " + std::to_string(page) + ", past its end, fails its check)";
    return " (page " + std::to_string(page) + " of " + std::to_string(pages) + " fails its check)";
}

std::string damageCause(const PageCheck& pages) {
    switch (pages.state) {
        case PageCheck::State::Damaged:
            if (pages.pages > 0) return failingPageCause(pages.page, pages.pages);
            return " (page " + std::to_string(pages.page) + " fails its check)";
        case PageCheck::State::CutShort:
            return pages.pages > 0 ? " (it is cut short: it holds " + std::to_string(pages.held) + " of its " + std::to_string(pages.pages) + " pages)"
                                   : " (it is cut short: it ends before its first page does)";
        case PageCheck::State::Unreadable: return " (its first page does not read with this installation's key)";
        default: return {};
    }
}

std::string damagedFileText(const std::string& gameFile, const std::string& key, const std::string& otherwise) {
    const std::string cause = damageCause(checkFilePages(gameFile, key));
    return damagedGameText(gameFile, cause.empty() ? otherwise : cause);
}

namespace {

// Refuses a copy that does not pass its whole check.
void requireWhole(const Game& game, const KeptMonth& m) {
    // Not to be called damaged when it is only out of reach.
    if (const int fd = ::open(m.file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) diskcalls::closeBeside(fd);
    else
        throw VtError::condition(err::CannotOpen, kDatabaseSource,
                                 std::string(kCannotBeRead) + ": " + cannotReadText(errno));
    if (auto why = damage(game, m, true)) {
        // Out of reach for a moment (the disk failed a read), not damaged: a referee told so might delete it.
        if (why->rfind(kCannotRead, 0) == 0)
            throw VtError::condition(err::CannotOpen, kDatabaseSource, std::string(kCannotBeRead) + ": " + *why);
        throw VtError::condition(err::Damaged, kDatabaseSource, std::string(kDamaged) + ": " + *why);
    }
}

// The copy ended before the length it had as it opened.
constexpr int kCutShortWhileRead = -1;

// Writes the file `from` over the game's `file`, and syncs it; false, with the copy's read or the
// game's write error set, when it fails. The game's first pages are spoiled first and written
// last: a failure or a kill halfway leaves a game whose first page fails its check (damaged
// still, as it is told), never a mix of the two files whose every page passes.
bool writeOver(sqlite3_file* file, const fs::path& from, int& readError, int& writeError, int& unsynced) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        readError = errno;
        return false;
    }
    // Its length as it opened: one cut short while it is read ends early, and is no whole copy.
    struct stat st {};
    const sqlite3_int64 length = ::fstat(fd, &st) == 0 ? static_cast<sqlite3_int64>(st.st_size) : -1;
    // The file's own writes take under 128 KiB at a time.
    std::vector<char> buffer(64u << 10), head;
    sqlite3_int64 at = 0;
    bool ok = true;
    const auto wrote = [&](int rc) {
        if (rc == SQLITE_OK) return true;
        // (A sync's error is not watched: it is the last the system gave.)
        const int e = errno;
        writeError = diskcalls::takeFailedCall();
        if (!writeError) writeError = e;
        ok = false;
        return false;
    };
    (void)diskcalls::takeFailedCall();
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            if (n < 0) readError = errno;
            if (ok && at < length) {
                ok = false;
                readError = kCutShortWhileRead;
            }
            break;
        }
        if (head.empty()) {
            head.assign(buffer.begin(), buffer.begin() + n);
            const std::vector<char> spoiled(head.size(), '\0');
            if (!wrote(file->pMethods->xWrite(file, spoiled.data(), static_cast<int>(spoiled.size()), 0)) ||
                !wrote(file->pMethods->xSync(file, SQLITE_SYNC_NORMAL)))
                break;
        } else if (!wrote(file->pMethods->xWrite(file, buffer.data(), static_cast<int>(n), at))) {
            break;
        }
        at += n;
    }
    ::close(fd);
    if (ok && !head.empty()) wrote(file->pMethods->xWrite(file, head.data(), static_cast<int>(head.size()), 0));
    // (A file of the copy's length already is not cut: nothing for the disk to fail.)
    sqlite3_int64 size = -1;
    if (ok && (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size != at)) wrote(file->pMethods->xTruncate(file, at));
    // Every page written, the last sync failing: written over, unconfirmed (after a power cut its
    // first page, written last, may fail its check: damaged still, never a mix that passes).
    if (ok && file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) unsynced = errno ? errno : EIO;
    if (!ok && !readError && !writeError) writeError = EIO;
    return ok;
}

// SQLite cannot write a page over one that fails its check (it reads the old page first, to
// journal it): over a damaged game the copy is written whole, through the connection's own file
// handle and under its exclusive lock, so no other copy of the program reads or writes meanwhile.
// A kill halfway leaves the game no less damaged than it was, and the copy still kept.
void overwriteDamaged(Database& live, const Game& game, const KeptMonth& m) {
    // The open connection keeps the key of the file's own salt.
    // (A salt the disk fails to read is told as such, not as another game's.)
    if (!isGamesSalt(readSaltOrSay(m.file), game))
        throw VtError::condition(err::Damaged, kDatabaseSource,
                                 "The copy '" + m.file.filename().string() +
                                     "' was not taken of this game file, so it cannot be written over its damaged pages.");
    live.clearStatementCache();
    sqlite3* h = live.handle();
    const auto locked = [&] {
        return VtError::condition(err::Locked, kDatabaseSource,
                                  "The database '" + live.path() + "' is in use by another program, which keeps it locked.");
    };
    sqlite3_file* file = fileOf(live);
    // With a write-ahead log BEGIN EXCLUSIVE holds back no reader, and the log's pages would be
    // read over the copy's: the file itself is locked, which no other connection to it leaves
    // while open (each holds a shared lock), and the log emptied into it.
    const bool log = live.writesAhead();
    int rc = log ? SQLITE_OK : sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw locked();
    // A file cut short by whole pages fails even to begin (its header counts pages it does not
    // hold): the same lock is taken on the file itself, which the connection holds none of.
    const bool direct = log || rc != SQLITE_OK;
    const int held = log ? SQLITE_LOCK_SHARED : SQLITE_LOCK_NONE;
    if (direct) {
        if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        rc = file->pMethods->xLock(file, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK) rc = file->pMethods->xLock(file, SQLITE_LOCK_RESERVED);
        if (rc == SQLITE_OK) rc = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK && log) {
            // The log's pages go in unread (a damaged page among them is copied as it is), and
            // the log is left empty.
            rc = sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_file* wal = nullptr;
            sqlite3_int64 logged = -1;
            if (rc == SQLITE_OK && sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal && wal->pMethods)
                wal->pMethods->xFileSize(wal, &logged);
            if (rc == SQLITE_OK && logged != 0) rc = SQLITE_BUSY;
        }
        if (rc != SQLITE_OK) {
            const int e = errno;
            file->pMethods->xUnlock(file, held);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw locked();
            // A game SQLite opened read-only (this user may not write it) refuses the lock to
            // write; a lock the disk refused is told by the system's error, not SQLite's last.
            if (sqlite3_db_readonly(h, "main") == 1)
                if (auto c = machineCondition(SQLITE_READONLY, 0, live.path())) throw *c;
            if (sqlite3_extended_errcode(h) == SQLITE_OK)
                if (auto c = machineCondition(rc, e, live.path())) throw *c;
            raiseSqlite(h, rc, live.path(), "Cannot restore into");
        }
    }
    // What failed, by its cause: the copy's read, or the game's write.
    int readError = 0, writeError = 0, unsynced = 0;
    const bool ok = writeOver(file, m.file, readError, writeError, unsynced);
    if (ok && unsynced)
        noteUnconfirmed("The copy was written over the damaged game '" + live.path() + "', but the disk did not confirm that it stored all of it (" +
                        systemErrorText(unsynced) + "). Do not restore it again: check the disk, then check the game (vtdb check) before going on.");
    // Nothing went through the pager: the rollback only gives the lock back, and what the
    // connection held of the old pages is dropped.
    if (direct) file->pMethods->xUnlock(file, held);
    else sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_db_release_memory(h);
    // The connection and the log's index still count the damaged file's pages: a checkpoint
    // would write that length back, zero-filled, over the copy's.
    try {
        live.reconnect();
    } catch (const VtError& e) {
        // Written over all the same: told beside the restore, never as one that failed.
        if (ok) {
            noteUnconfirmed("The copy was written over the damaged game '" + live.path() + "', but the disk did not confirm that it stored all of it (" +
                            diskCause(e) + "). Do not restore it again: check the disk, then check the game (vtdb check) before going on.");
            return;
        }
    }
    if (readError == kCutShortWhileRead)
        throw VtError::condition(err::Damaged, kDatabaseSource,
                                 "Cannot restore into '" + live.path() + "': the copy '" + m.file.filename().string() +
                                     "' was cut short while it was read. The game is still damaged; check the copy (vtdb restore --list), "
                                     "and try again.");
    if (readError)
        throw VtError::condition(err::CannotOpen, kDatabaseSource,
                                 "Cannot restore into '" + live.path() + "': " + std::string(kCannotBeRead) + ": " + cannotReadText(readError))
            .withSystemError(readError);
    if (!ok)
        throw VtError::condition(writeError == ENOSPC || writeError == EDQUOT ? err::DiskFull : err::SaveFailed, kDatabaseSource,
                                 "Cannot restore into '" + live.path() + "': the copy could not be written over it (" +
                                     systemErrorText(writeError) + "). The game is still damaged, and the copy is kept: " +
                                     (writeError == ENOSPC || writeError == EDQUOT ? "free some space on that disk" : "check the disk") +
                                     ", and try again.")
            .withSystemError(writeError);
}

}  // namespace

std::optional<KeptMonth> restore(Database& live, const Game& game, const KeptMonth& m, int keepCount, bool checked) {
    if (live.transactionDepth() > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A month cannot be restored inside a transaction.");
    if (!checked) requireWhole(game, m);
    // A game damaged itself is not kept: the restore is what mends it.
    int turnNow = 0;
    try {
        turnNow = static_cast<int>(live.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {m.gameID}).toLongOr(0));
    } catch (const VtError& e) {
        if (e.number() != err::Damaged) throw;
    }
    // The game as it stands is written first and named only once the restore is stored: a restore
    // that fails or is killed leaves no copy "before a restore" of a restore that never happened.
    bool tried = false;
    std::optional<VtError> unsynced;
    const auto put = [&] {
        tried = true;
        bool sameSalt = false;
        auto source = openCopy(m.file, game.key, sameSalt, game);
        live.clearStatementCache();
        const long long was = live.scalar("PRAGMA application_id").toLongOr(0);
        try {
            copyPages(live.handle(), source->handle(), live.path(), "Cannot restore into");
        } catch (const VtError& e) {
            // A commit whose sync failed leaves the copy's pages in the log, read back after a
            // crash: the log is emptied first, so the game is known as it stood or restored.
            if (!live.logSettled())
                throw RestoreInDoubt(VtError::condition(
                    e.number(), kDatabaseSource,
                    "The disk failed while turn " + std::to_string(m.turn) + " was restored into '" + game.path + "' (" + diskCause(e) +
                        "), so the game may be as it stood or restored: which, is known once the game is opened again. The game as it "
                        "stood is kept in '" + folderFor(game.path).string() + "' all the same. Check the disk, then open the game and "
                        "look at its turn before going on (vtdb restore '" + fs::absolute(game.path).parent_path().string() +
                        "' --list names it first)."));
            long long now = was;
            try {
                now = live.scalar("PRAGMA application_id").toLongOr(was);
            } catch (const VtError&) {
            }
            if (now == was) throw;  // as it stood: nothing was restored
            unsynced = e;           // the copy's pages stand
        }
        // The pages are stored: the undo copy stays whatever comes next, and a failure from here
        // on is told once the restore is marked.
        try {
            setTip(live, m.order);
        } catch (const VtError& e) {
            unsynced = e;
        }
    };
    std::optional<KeptMonth> before;
    bool damaged = false;
    try {
        before = writeCopy(live, game, turnNow, true, put);
    } catch (const VtError& e) {
        if (tried || e.number() != err::Damaged) throw;
        // Only the game's own damage lets the restore go on without the game kept first (not a
        // copy that came out damaged on the way).
        if (passesCheck(live, game)) throw;
        damaged = true;
    }
    if (damaged) {
        overwriteDamaged(live, game, m);
        // Written over: as above, a failure from here on is told once the restore is marked.
        try {
            setTip(live, m.order);
        } catch (const VtError& e) {
            unsynced = e;
        }
    }
    live.clearStatementCache();
    // The copy's pages stand: a failure from here on is the disk not confirming them, never
    // "not saved".
    try {
        live.markRestored();
    } catch (const VtError& e) {
        if (!unsynced) unsynced = e;
    }
    // The restored pages out of the log into the file (the log of a whole game is as large as
    // the game), as far as other connections let it now.
    try {
        live.checkpoint();
    } catch (const VtError& e) {
        // Held back by a reader, it is stored all the same: the log's pages go into the file at a
        // later checkpoint. The disk failing it is told (the log still holds the restore).
        if (e.number() != err::Locked && !unsynced) unsynced = e;
    }
    Game now = game;
    now.tip = m.order;
    now.turn = m.turn;
    const int line = writeLineBeside(folderFor(game.path), game.gameID, now.tip, now.turn);
    if (before) prune(now, keepCount, before->file);
    // Restored all the same: told beside the restore's own words, never as a restore that failed.
    if (unsynced || line)
        noteUnconfirmed("Turn " + std::to_string(m.turn) + " was restored into '" + game.path +
                        "', but the disk did not confirm that it stored all of it (" +
                        (unsynced ? diskCause(*unsynced) : "the line beside the kept months: " + systemErrorText(line)) + ")." +
                        (before ? " The game as it stood is kept as " + before->file.filename().string() + "." : std::string()) +
                        " Do not restore it again: check the disk, then check the game (vtdb check) before going on.");
    return before;
}

std::optional<Game> gameByItsCopies(const std::string& gameFile, const std::string& key) {
    const std::vector<KeptMonth> copies = named(folderFor(gameFile));
    if (copies.empty()) return std::nullopt;
    // The copies this user can read name the game: one shut to him (the newest, say) says nothing
    // of it, and must not turn the damaged game into another password's file.
    std::optional<PageKeys::Salt> salt;
    for (const KeptMonth& k : copies) {
        if (k.gameID != copies[0].gameID) return std::nullopt;
        if (::access(k.file.c_str(), R_OK) != 0) continue;
        const auto own = PageKeys::saltOf(k.file.string());
        if (!salt) salt = own;
        if (!own || own != salt) return std::nullopt;
    }
    if (!salt) return std::nullopt;
    Game g;
    g.gameID = copies[0].gameID;
    g.path = gameFile;
    g.key = key;
    g.salt.assign(salt->begin(), salt->end());
    if (const auto line = readLineBeside(folderFor(gameFile)); line && line->gameID == g.gameID) g.tip = line->tip, g.turn = line->turn;
    return g;
}

bool isGameOfKeptMonths(const std::string& gameFile, const std::string& key) {
    if (!gameByItsCopies(gameFile, key)) return false;
    // The key is the one the game was kept with when a copy's first page reads with it.
    for (const KeptMonth& k : named(folderFor(gameFile))) {
        const std::string head = diskcalls::readBytesBeside(k.file.string(), 0, static_cast<std::size_t>(Database::kPageSize));
        if (head.size() < PageKeys::kSaltSize) continue;
        PageKeys::Salt salt{};
        std::copy(head.begin(), head.begin() + static_cast<long>(salt.size()), salt.begin());
        const auto keys = PageKeys::forSalt(key, salt);
        if (!keys) continue;
        for (int size : {Database::kPageSize, Database::kOldPageSize})
            if (head.size() >= static_cast<std::size_t>(size) && keys->pageFits(reinterpret_cast<const unsigned char*>(head.data()), size, 1))
                return true;
    }
    return false;
}

namespace {
// `from` copied into a new file `to` of mode 0600 (not the mode of `from`, as copy_file makes it).
void copyAsOwners(const fs::path& from, const fs::path& to) {
    const auto failed = [&](const fs::path& file) { throw fs::filesystem_error("copy", file, std::error_code(errno, std::generic_category())); };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) failed(from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        failed(to);
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        bool ok = n > 0;
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            ok = w > 0;
            if (w > 0) done += w;
            else if (w == 0) errno = ENOSPC;
        }
        if (!ok) {
            const int e = errno;
            ::close(in);
            ::close(out);
            errno = e;
            failed(n < 0 ? from : to);
        }
    }
    ::close(in);
    if (::close(out) != 0) failed(to);
}
}  // namespace

void replaceUnopenable(const Game& game, const KeptMonth& m) {
    requireWhole(game, m);
    const auto notRestored = [&](int number, int error, const std::string& cause) {
        return VtError::condition(number, kDatabaseSource,
                                  "Cannot restore into '" + game.path + "' (" + cause + "), so nothing was restored: the game file is as it was. " +
                                      diskAdvice(error))
            .withSystemError(error);
    };
    const fs::path target = fs::absolute(game.path);
    const fs::path folder = makeFolder(folderFor(game.path));
    const fs::path partial = folder / (".restore-" + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    std::error_code ec;
    try {
        // Made its owner's alone, to read and write whatever the copy's mode: one made readable
        // (chmod u+r, as a shut copy's message advises) is restored as any other.
        copyAsOwners(m.file, partial);
        {
            auto keys = PageKeys::forFile(partial.string(), game.key);
            auto db = Database::open(partial.string(), keys ? keys->rawKey() : game.key);
            setTip(*db, m.order);
            db->markRestored();
        }
        // What SQLite kept beside the file it replaces (its log, a journal) would be read into the
        // copy's pages.
        for (const std::string& side : Database::sideFiles(target.string())) fs::remove(side);
        fs::rename(partial, target);
    } catch (const fs::filesystem_error& e) {
        fs::remove(partial, ec);
        throw notRestored(err::CannotOpen, e.code().value(), systemErrorText(e.code().value()));
    } catch (const VtError& e) {
        fs::remove(partial, ec);
        // The disk failing the copy made beside the game is the restore's failure: told of the
        // game, which is as it was, not of a hidden file the referee never named.
        if (!e.isCondition() || e.number() == err::Locked) throw;
        throw notRestored(e.number(), e.systemError() ? e.systemError() : EIO, diskCause(e));
    } catch (...) {
        fs::remove(partial, ec);
        throw;
    }
    const int failed = diskcalls::syncFolder(target.parent_path());
    const int line = writeLineBeside(folder, game.gameID, m.order, m.turn);
    if (failed || line)
        noteUnconfirmed("Turn " + std::to_string(m.turn) + " was put in place of '" + game.path +
                        "', but the disk did not confirm that it stored " +
                        (failed ? "the file's new name (" + systemErrorText(failed) : "the line beside the kept months (" + systemErrorText(line)) +
                        "). Do not restore it again: check the disk, then check the game (vtdb check) before going on.");
}

}  // namespace vt::months
