#pragma once
// What the parts of the kept months share: the copies, the page checker, the record of the file
// known whole, the restore and the list's check record. Callers include keptmonths.h alone.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/keptmonths.h"

namespace vt::months {

// Copies (keptcopies.cpp).
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const std::filesystem::path& file, const std::string& what);
void copyPages(sqlite3* to, sqlite3* from, const std::filesystem::path& target, const std::string& what);
// Moves `from` to `to`, then syncs their folder; raises a condition naming the failing step, its
// cause and `then` (what it leaves: "nothing was restored").
void moveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& what, const std::string& then);
sqlite3_file* fileOf(Database& db);
std::string saltThrough(Database& db);
// A file's salt; none for a file shorter than one; a condition (CannotOpen, with the system's
// error) when the file cannot be opened or read.
std::optional<PageKeys::Salt> readSaltOrSay(const std::filesystem::path& file);
bool isGamesSalt(const std::optional<PageKeys::Salt>& salt, const Game& game);
std::shared_ptr<Database> openCopy(const std::filesystem::path& file, const std::string& key, bool& sameSalt, const Game& game);
std::optional<std::string> describe(const Game& game, const KeptMonth& m, const char* check);
// The line beside the copies: the error of a step that failed (0 when stored and synced).
int writeLineBeside(const std::filesystem::path& folder, GameId gameID, long long tip, int turn);
struct LineBeside {
    GameId gameID;
    long long tip = 0;
    int turn = 0;
};
std::optional<LineBeside> readLineBeside(const std::filesystem::path& folder);
void setTip(Database& db, long long tip);
void logIntoFile(Database& db, const std::shared_ptr<const PageKeys>& keys, bool wait = true);
// The runs of kKnownRun bytes of the file that the pages of the log of `db` fall in (see
// pagecheckfile.cpp): from the log's index, else from the frames of the log itself (`either`), or
// from the one named alone; nullopt when it cannot be read.
enum class LogRead { either, index, frames };
std::optional<std::set<std::size_t>> loggedRuns(Database& db, int pageSize, LogRead from = LogRead::either);
[[noreturn]] void refuseDamaged(const Game& game, unsigned page, long long pages);
std::filesystem::path makeFolder(const std::filesystem::path& folder);
// A copy's last writes, still under way on a thread of their own once its pages are all read and
// checked. finish() waits for them, syncs and closes the copy, and raises the write's failure;
// dropped unfinished, the copy is closed as it stands.
class CopyWrites {
public:
    virtual ~CopyWrites() = default;
    virtual void finish() = 0;
};
// A copy whose pages are all read and checked, its last writes still under way: named by
// finishCopyBeforeMonth once they are done.
struct PendingCopy {
    std::unique_ptr<CopyWrites> writes;
    std::filesystem::path partial, target;
};
// Raised by a restore's `whole` when the disk failed while the game's pages were stored and its
// log could not be emptied: the game is as it stood or restored, which is known only once it is
// opened again. Its undo copy and the record of the restore stay: the next reader of the game
// removes the copy of a restore that did not happen.
// What to do about a failed step on the disk, by its error: a right refused, files on two disks,
// a full disk, a failing one.
std::string diskAdvice(int error);

class RestoreInDoubt : public VtError {
public:
    explicit RestoreInDoubt(VtError e) : VtError(std::move(e)) {}
};
// With `later` (and no `whole`), the copy is left there to finish, and what it will be is returned.
KeptMonth writeCopy(Database& db, const Game& game, int turn, bool beforeRestore, const std::function<void()>& whole = {},
                    PendingCopy* later = nullptr);

// The record of the file known whole (wholerecord.cpp): beside it, the hash of each run of
// kKnownRun bytes as the file stood when every page was known to carry its check, with the file's
// size, page size and salt. The record ends in the hash of all it holds before, so one half
// written, cut short or of another format is not read at all.
constexpr std::size_t kKnownRun = 64u << 10;
struct KnownWhole {
    std::uint32_t pageSize = 0;
    std::uint64_t bytes = 0;
    PageKeys::Salt salt{};
    std::vector<std::uint64_t> runs;
    bool operator==(const KnownWhole&) const = default;
};
extern std::mutex lastReadLock;
extern PagesRead lastRead;
std::optional<KnownWhole> readKnownWhole(const std::filesystem::path& record);
void writeKnownWhole(const std::filesystem::path& record, const KnownWhole& k);

// The page checker (pagecheckfile.cpp).
extern std::atomic<bool> directRefused;
// With `writing`, the copy's last writes are left to finish there (when the pass found nothing wrong).
unsigned readLockedFile(Database& db, const std::string& key, const std::filesystem::path* partial, long long place = 0,
                        bool trusted = false, std::unique_ptr<CopyWrites>* writing = nullptr);

// The restore (restore.cpp).
std::string newestWholeText(const Game& game);

// The list's check record (keptlist.cpp).
// The error of the step that failed storing the record, 0 when stored (the copy's folder synced by its caller).
int rememberWhole(const std::filesystem::path& copy);
bool writtenAsNamed(const std::filesystem::path& copy, const std::string& salt);

}  // namespace vt::months
