#pragma once
// Months that can be taken back: before every month a whole copy of the game file, keyed like it,
// goes into the folder "Months" beside the game file, named by game, turn, the time it was taken
// and its place in the order of the copies. Only the newest copies of each game are kept (the
// installation's KeptMonths). Restoring a copy first keeps the game as it stands as one more copy,
// so a restore can be undone.
//
// A copy is what its name says only when the file holds it: the game file's own salt (so a copy
// of this very file, not of another campaign, whatever its game is called), the game of the id
// at the turn named, and in its header (application_id) the place named. (The game's name is
// not compared: a game renamed since would lose its months.) The place is given by us when the
// copy is written, one more than every copy of the game kept, so the newest copy is the one taken
// last whatever the clock or a name says. Listing reads what each copy says of itself (its first
// page and the game row, opened with the key derived once), not the whole file; a restore checks
// the chosen copy whole.
//
// Every page of the game file is checked as it is copied (the check each page carries), or is
// known whole by the record beside it (knownWholeFile), so a month never runs on a damaged file
// and a kept copy is whole when kept. A copy is written to a
// hidden file and renamed when whole, and a restore goes into the game file in one transaction of
// its own, so a program killed at any moment leaves the game whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/db/contenthash.h"
#include "core/errors.h"
#include "core/ownfolder.h"
#include "row/ids.h"

namespace vt {

class Database;

namespace months {

inline constexpr const char* kFolderName = kMonthsFolderName;
// The longest name of a file the copies' folder holds while a copy is written: "." + the longest
// copy's name (ten digits for the game, the turn, its place and its parent) + ".partial-" and a
// process id, and the "-journal" of a hidden file opened to be written (a restore's).
inline constexpr std::size_t kLongestFileName = 1 + 4 + 10 + 5 + 10 + 1 + 16 + 2 + 10 + 2 + 10 + 9 + 9 + 10 + 8;

// The longest name of the hidden file a restore writes in the copies' folder over a game file
// named `gameFileName`, with its journal.
inline std::size_t longestRestoreFileName(const std::string& gameFileName) { return 9 + gameFileName.size() + 9 + 10 + 8; }

inline const char* kDamaged = "This copy is damaged and cannot be restored";
inline const char* kCannotBeRead = "This copy cannot be read, so it cannot be restored";
// How a copy's reason begins when the file itself could not be read.
inline const char* kCannotRead = "The file cannot be read (";
// That, for the system's error `error`, with what makes the file readable again: a right refused
// is given back, a disk that failed is looked at (the copy is not damaged for it).
std::string cannotReadText(int error);

struct KeptMonth {
    std::filesystem::path file;
    GameId gameID;
    int turn = 0;                // the game's turn when the copy was taken
    bool beforeRestore = false;  // the game as it stood before a restore, not before a month
    std::string taken;           // "YYYY-MM-DD HH:MM:SS", the local time the copy was taken
    std::uintmax_t bytes = 0;
    long long order = 0;         // its place among the copies: later copies have larger numbers; 0 for
                                 // a copy kept before copies had places (older than every other)
    long long stamp = 0;         // the time in its name, which orders only the copies without a place
    long long parent = -1;       // the place of the copy the game came from when this one was taken (its
                                 // line's copy before it; 0: none), -1 for a copy named without it
};

// The game the copies are kept for: its id, its file (whose salt its copies share) and the key.
struct Game {
    GameId gameID;
    std::string path;  // the game file
    std::string key;
    std::string salt;  // the first bytes of the game file, read through its connection
    // The line the game is on: the place of the copy it was last taken to before a month that was
    // stored, or restored from (0: none yet, or a game from before copies knew their line), and
    // the game's turn (-1: not known).
    long long tip = 0;
    int turn = -1;
};
Game gameOf(Database& live, GameId gameID, const std::string& key);

// The folder of the copies of the game file `gameFile`.
std::filesystem::path folderFor(const std::string& gameFile);

// The files named as copies of game `gameID` in `folder`, by their names alone, newest first.
std::vector<KeptMonth> named(const std::filesystem::path& folder, GameId gameID);
// The same of every game named there (a game file whose own rows cannot be read is known by them).
std::vector<KeptMonth> named(const std::filesystem::path& folder);

// The copies of `game` in its folder, newest first: each one whose file holds what its name says,
// with why it cannot be restored when it is damaged (it does not open or has no game row); a file
// of another game or another place under a copy's name is left out.
// Every page of a file read and checked against the check it carries, and its length against the
// page count its header records; no SQLite, so it runs on any thread, beside others.
struct PageCheck {
    // Unreadable: its first page does not read with the key; NotRead: the file itself cannot be
    // read (no right to, or the disk fails), which says nothing of its pages.
    enum class State { Whole, Damaged, CutShort, Unreadable, NotRead };
    State state = State::Whole;
    unsigned page = 0;   // the first page that fails (Damaged)
    unsigned held = 0;   // the whole pages the file holds
    unsigned pages = 0;  // the pages its header records (0: not read)
    int error = 0;       // the system's error (NotRead)
    bool whole() const { return state == State::Whole; }
    // For a list's row: "whole", "damaged: page 12", "cut short: 40 of 57 pages", ...
    std::string text() const;
    // For a message: why the copy cannot be restored ("" when whole).
    std::string reason() const;
};
PageCheck checkFilePages(const std::filesystem::path& file, const std::string& key);
// For tests: the next check of `file` (checkFilePages) finds its read failed with `error`, as a
// failing disk would have it, once.
void failNextPageCheckRead(const std::filesystem::path& file, int error);

struct Listed {
    KeptMonth copy;
    std::string damage;  // empty when whole as far as listing reads
    // Every page of the copy checked; none while its check has not run.
    std::optional<PageCheck> pages;
    bool onLine = true;  // of the line the game is on (not a month a restore undid)
    // The file itself could not be read (its rights, the disk): out of reach, not damaged.
    bool cannotBeRead() const {
        return (pages && pages->state == PageCheck::State::NotRead) || damage.rfind(kCannotRead, 0) == 0;
    }
};
// Told of a listing's checks of copies not checked before: once with `checked` null before the
// first (when there are any), then as each ends, one call at a time, from the checking threads.
using CheckProgress = std::function<void(std::size_t done, std::size_t of, const Listed* checked)>;
// Each copy's pages checked side by side, on threads of their own (`threads` 0: one a core, at
// most one a copy).
void checkCopies(std::vector<Listed>& copies, const std::string& key, int threads = 0, const CheckProgress& progress = {});
std::vector<Listed> list(const Game& game);
// One copy's pages checked as checkCopies does: remembered beside the copies, so a later listing
// of the copy unchanged reads none of them (a folder copied or put back from a backup is checked
// again once). Safe to call from several threads at once.
PageCheck checkCopy(const std::filesystem::path& copy, const std::string& key);

// Why a copy cannot be restored: the listing's checks and, `whole`, every page and index read;
// nullopt when it can.
std::optional<std::string> damage(const Game& game, const KeptMonth& m, bool whole);

// Writes a whole copy of the file of `db`, keyed as it is, under the write lock (that of the open
// transaction, which must not have written yet, or one taken for the copy), checking every page
// as it is copied. Raises the damaged file's message (naming the newest copy that passes its
// check) when a page fails. Nothing is dropped: see prune().
KeptMonth keep(Database& db, const Game& game, int turn, bool beforeRestore);
// The same for game `gameID` of `db` with the installation's key, then dropping the oldest copies
// beyond `keepCount` (0: none).
KeptMonth keep(Database& db, GameId gameID, int turn, bool beforeRestore, int keepCount);
// A copy is written past the page cache where the file system takes it, else as any file is.
// `refused`: as on a file system that takes the open and refuses the first write (a test's way to
// the second).
void refuseDirectWrites(bool refused);
// The game's pages are read for a copy where the system maps them (its page cache), else (and
// for a check without a copy) through the connection's file. `refused`: every chunk read through
// the file (a test's way to the second).
void refuseMappedReads(bool refused);
// For tests: the chunk a copy is read and written in (whole 64 KiB runs) and how far its writes may
// run ahead of the disk, in bytes; 0 and 0 give back the program's own.
void setCopyChunks(std::size_t chunk, std::size_t ahead);
// Drops the oldest copies of the game beyond `keep` (0: none is dropped); `spare` stays.
void prune(const Game& game, int keep, const std::filesystem::path& spare = {});

// The game file known whole. When the program knows the file whole (a check of its pages passed,
// a month was stored and its log moved into the file, vtdb campaign made it) it keeps beside it,
// in knownWholeFile(), the hash (contentHash) of each 64 KiB of the file, the first page left out,
// with its size, page size and salt. A check finds each run against it: a run whose bytes hash to
// what was remembered at its place holds what passed then, so its pages are not checked again;
// every other page is checked as before, the first page always, and the first page that fails is
// the same. The record is of content, never of times or inodes: a folder copied keeps its times,
// and a write within one tick of the clock keeps them too. It stands against damage (a disk, a
// cut, a program writing into the file), not against someone forging bytes of the same hash.
std::filesystem::path knownWholeFile(const std::string& gameFile);
// After a commit of this program that leaves the file whole: the log moved into the file and the
// record written, without waiting for another connection (then nothing is remembered). Outside a
// transaction.
void rememberGameWhole(Database& db, const std::string& key);
// What the last check of a game file (checkPages, keep) read: the pages it checked, and those it
// took as known whole by the record.
struct PagesRead {
    unsigned checked = 0;
    unsigned known = 0;
    unsigned mapped = 0;  // of all the pages read, those read where the system mapped them
};
PagesRead lastPagesRead();
using vt::contentHash;

// Checks every page of the file of `db` as keep() does, without a copy (the month when the
// installation keeps none).
void checkPages(Database& db, const Game& game);
// The same as a damaged file's cause, " (page 12 of 450 fails its check)"; empty when every page
// passes.
std::string failingPageCause(Database& db, const std::string& key);
std::string failingPageCause(unsigned page, long long pages);
// The same as an answer: false when a page fails.
bool passesCheck(Database& db, const Game& game);

// The copy before a month, of the open game database with the installation's key and count (the
// file's pages are checked also when none is kept). After the month: the copy is kept and the
// oldest dropped when the month was stored, else the copy is removed.
// The copy's last writes go on beside the month: finishCopyBeforeMonth, called before the month
// is stored, waits for them and names the copy, and raises what failed (the month is then not stored).
std::optional<KeptMonth> keepBeforeMonth(GameId gameID, int turn);
void finishCopyBeforeMonth();
void afterMonth(const std::optional<KeptMonth>& copy, bool stored);

// For the message of a game file found damaged before it could be opened: the newest copy beside
// it that passes its check, and how vtdb, run on `workingFolder`, puts it back ("" when no copy
// is kept there).
std::string newestWholeBeside(const std::string& gameFile, const std::string& key, const std::string& workingFolder);

// The verdict on a game file found damaged, the same wherever it is asked: the message of the
// damaged game (damagedGameText) with the cause its pages show (the page that fails its check, a
// file cut short), else `otherwise` (the library's words, " (...)").
std::string damagedFileText(const std::string& gameFile, const std::string& key, const std::string& otherwise);
// The cause in a damaged file's message of what its page check found, " (...)"; empty when the
// check finds none.
std::string damageCause(const PageCheck& pages);

// Copies left half written by a program killed while writing them: those of programs that no
// longer run, and any older than an hour.
void removeStrayPartials(const std::filesystem::path& folder);

// The question asked before `m` is restored over the game at `currentTurn`; `undoable` when the
// game as it stands passes its check and is kept first (a damaged one is not).
std::string restoreQuestion(const KeptMonth& m, int currentTurn, bool undoable = true);
// Where the main menu keeps the restore, as a message names it: the menu's caption, the entry's.
inline const char* kRestoreMenuPath = "Game, Restore an Earlier Month";

// A step the disk did not confirm after the work was stored (a restore's pages or its line, the
// line beside the copies, the game's log into the file), noted for the program or vtdb to tell
// beside what was done; taken once.
void noteUnconfirmed(const std::string& text);
std::optional<std::string> takeUnconfirmed();
// The month of `turn` stored, `note` a step after it the disk did not confirm: in words that keep
// the referee from ending a second month.
std::string monthEndedBut(int turn, const std::string& note);

// Puts the copy `m` into the game file `live` (no transaction open on it): the copy is checked
// whole first (unless `checked`), the game as it stands is kept as one more copy (none when its
// own pages are damaged), then the copy's pages replace the file's in one transaction and the
// file's generation moves on (so saves of copies of the program opened before are refused).
// Returns the copy kept before. Raises a plain condition when the copy is damaged or the file
// cannot be written (RestoreInDoubt when the disk failed so that the game may be either);
// restored, a step the disk did not confirm is noted (takeUnconfirmed).
std::optional<KeptMonth> restore(Database& live, const Game& game, const KeptMonth& m, int keep, bool checked = false);

// The game of a file that no connection opens (its first page damaged, or cut short), known by
// the copies beside it when they all name one game and share one salt.
std::optional<Game> gameByItsCopies(const std::string& gameFile, const std::string& key);
// Whether the game file, which opens as no game (no database of `key`, or one of no tables), is
// the game of the kept months beside it, damaged: they name one game, and one of them reads with
// `key`. Its message is then the damaged game's, with the way back, never another password's.
bool isGameOfKeptMonths(const std::string& gameFile, const std::string& key);
// Puts the copy `m` in place of such a file: checked whole, written beside it with a game file's
// generation and renamed over it (no connection can have that file open to write to it).
void replaceUnopenable(const Game& game, const KeptMonth& m);

// The copies of the line the game is on, newest first: the one it was last taken to or restored
// from, the copies it came from in turn, and copies of the game as it stands at `turn` (a month
// killed after its copy was taken). Every copy when the line is not known.
std::vector<KeptMonth> onLine(const std::vector<KeptMonth>& copies, long long tip, int turn);
// The copy a restore of `turn` takes: the newest of that turn on the game's line, else the newest
// of that turn.
std::optional<KeptMonth> toRestore(const std::vector<Listed>& copies, int turn);

// The newest copy of `turn` among `copies`, if any.
std::optional<KeptMonth> newestOfTurn(const std::vector<Listed>& copies, int turn);
std::optional<KeptMonth> newestOfTurn(const std::vector<KeptMonth>& copies, int turn);

// The whole check of a copy by its name alone (the game's id, every page): for readers that
// have no game file at hand.
std::optional<std::string> damage(const KeptMonth& m, const std::string& key, bool whole = false);
std::vector<KeptMonth> list(const std::filesystem::path& folder, GameId gameID);

// "12.3 MB"
// A copy whose size could not be read (its folder shut to this user) is listed as of no known size.
inline constexpr std::uintmax_t kSizeUnknown = static_cast<std::uintmax_t>(-1);
std::string sizeText(std::uintmax_t bytes);

}  // namespace months
}  // namespace vt
