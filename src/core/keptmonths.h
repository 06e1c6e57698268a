#pragma once
// Months that can be taken back: before every month a whole copy of the game file, keyed like it,
// goes into the folder "Months" beside the game file, named by game, turn and the time it was
// taken. Only the newest copies of each game are kept (the installation's KeptMonths). Restoring
// a copy first keeps the game as it stands as one more copy, so a restore can be undone.
// A copy is written to a hidden file and renamed when whole, and a restore goes into the game
// file in one transaction of its own, so a program killed at any moment leaves the game whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vt {

class Database;

namespace months {

inline constexpr const char* kFolderName = "Months";

struct KeptMonth {
    std::filesystem::path file;
    long gameID = 0;
    int turn = 0;                // the game's turn when the copy was taken
    bool beforeRestore = false;  // the game as it stood before a restore, not before a month
    std::string taken;           // "YYYY-MM-DD HH:MM:SS", the local time the copy was taken
    std::uintmax_t bytes = 0;
    long long order = 0;         // newer copies have larger numbers
};

// The folder of the copies of the game file `gameFile`.
std::filesystem::path folderFor(const std::string& gameFile);

// The copies of one game in `folder`, newest first. Files of other names are not copies.
std::vector<KeptMonth> list(const std::filesystem::path& folder, long gameID);

// Writes a whole copy of the file of `db`, keyed as it is, under the write lock (that of the open
// transaction, which must not have written yet, or one taken for the copy), then drops the
// oldest copies of the game beyond `keep` (0: none is dropped). Returns the copy written.
KeptMonth keep(Database& db, long gameID, int turn, bool beforeRestore, int keep);

// The copy before a month: of the open game database with the installation's key and count;
// nothing when the installation keeps no months.
void keepBeforeMonth(long gameID, int turn);

// Why a copy cannot be restored (it does not open with the key, fails its integrity check or does
// not hold the game); nullopt when it is whole. Lists read every page (`quick_check`); a restore
// also checks every index against its table.
std::optional<std::string> damage(const KeptMonth& m, const std::string& key, bool full = false);

// The question asked before `m` is restored over the game at `currentTurn`.
std::string restoreQuestion(const KeptMonth& m, int currentTurn);
inline const char* kDamaged = "This copy is damaged and cannot be restored";

// Puts the copy `m` into the game file `live` (no transaction open on it): the copy is checked
// first, the game as it stands is kept as one more copy, then the copy's pages replace the
// file's in one transaction. Returns the copy kept before. Raises a plain condition when the copy
// is damaged or the file cannot be written.
KeptMonth restore(Database& live, const KeptMonth& m, const std::string& key, int keep);

// The same for the open game database and the installation's settings (the restore window).
struct Listed {
    KeptMonth copy;
    std::string damage;  // empty when whole
};
std::vector<Listed> listOpenGame(long gameID);
KeptMonth restoreOpenGame(const KeptMonth& m);

// The newest copy of `turn` among `copies`, if any.
std::optional<KeptMonth> newestOfTurn(const std::vector<KeptMonth>& copies, int turn);

// "12.3 MB"
std::string sizeText(std::uintmax_t bytes);

}  // namespace months
}  // namespace vt
