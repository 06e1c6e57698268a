#pragma once
// Turn results: for each race of the game, one PDF of what its player may see of a month (its
// letters, its turn report, its fleets with their ships and places, its shipyard tasks, its
// ledger and its research) and nothing of any other race. Places carry the race's own names for
// its systems, as its map shows them.
//
// Writing them is the referee's: every race's private results go into one folder. The month is
// the current one (read from the open game) or a kept month (read from its kept copy, opened
// read-only, so that everything that reached the race during that month is there: letters of its
// impulses and those sent after the month began). The rows are read on the database's thread;
// laying out and writing the PDFs runs side by side on worker threads, which touch no database.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/errors.h"
#include "core/keptmonths.h"
#include "core/ownfolder.h"
#include "row/ids.h"

class QTextBlockFormat;
class QTextDocument;

namespace vt {
class Database;
}

namespace vt::results {

inline constexpr const char* kFolderName = kResultsFolderName;

struct ResultRace {
    RaceId raceID;
    std::string title;
};
// The races of the game, by title.
std::vector<ResultRace> resultRaces(GameId gameID);

// A month whose results can be written: the open game's current turn, or a kept copy of a turn.
struct ResultTurn {
    int turn = 0;
    std::optional<months::KeptMonth> copy;  // none: the open game as it stands
    std::string label() const;              // "Turn 6 (current)", "Turn 4 (kept 2026-12-19 15:20:11)"
};
// The current turn first, then each kept turn of the game, newest turn first. Of several copies
// of one turn the newest taken before its month ended is chosen, since it holds the whole month.
std::vector<ResultTurn> resultTurns(const RaceAccess& access, GameId gameID, int currentTurn, const std::string& gameFile);

// The race's results of turn `turn` as the HTML that goes into its PDF, read from the game
// database in use: for the race's own player or the Space Master.
std::string resultsHtml(const RaceAccess& access, GameId gameID, RaceId raceID, int turn);

// The folder of the results beside the game file.
std::filesystem::path folderFor(const std::string& gameFile);
// "turn12-race30-Terran Federation.pdf": characters a file name cannot hold become "_".
std::string fileName(int turn, RaceId raceID, const std::string& title);

// What is read for one writing, before any PDF is laid out.
struct Sheet {
    RaceId raceID;
    std::string title;
    std::string html;
};
struct Sheets {
    GameId gameID;
    int turn = 0;
    std::vector<Sheet> races;  // in the order asked for
};

// Reads the chosen races' results of the month (the Space Master's only). A kept month comes
// from its copy, opened read-only with `key`; a copy that is not of this game and turn is refused.
Sheets readSheets(const RaceAccess& access, GameId gameID, const ResultTurn& month, const std::vector<RaceId>& races,
                  const std::string& key);

// Called on the calling thread while the PDFs are written: the files done, the total, and the
// races being written now ("Terran Federation, Kzin Patriarchy, Orion Union and 5 more"). Returning false cancels: no race
// not yet begun is started, the files being written are removed, the whole ones stay.
using WriteProgress = std::function<bool(int done, int total, const std::string& writing)>;

struct Written {
    std::vector<std::filesystem::path> files;  // whole files, in the order of the races
    bool cancelled = false;
};

// Every PDF written whole and in place, but the disk did not confirm their folder: the files
// stand, so a script told so must not write them again as if none were.
class ResultsUnconfirmed : public VtError {
public:
    ResultsUnconfirmed(VtError e, std::vector<std::filesystem::path> written) : VtError(std::move(e)), files(std::move(written)) {}
    std::vector<std::filesystem::path> files;
};

// Where the writing stands, for a test to hold it at or fail it there: a race's sheet about to be
// read (on the calling thread; a throw is that read's failure), and a race's PDF written whole to
// its hidden name and synced, not yet put in place (on a worker thread). `awaitCancel` waits at
// most the time given for the writing to be cancelled, and says whether it was.
enum class WriteStep { Read, Written };
using WriteHook = std::function<void(WriteStep, RaceId, const std::function<bool(std::chrono::milliseconds)>& awaitCancel)>;

// Lays out and writes one PDF per race into `folder` (made owner-only), each to a hidden name
// synced and renamed when whole; a race handed over twice is written once. `threads` 0 uses every
// core. Raises a plain condition naming the file when one cannot be written (after the others
// are done; nothing half-written is left).
Written writeSheets(const Sheets& sheets, const std::filesystem::path& folder, const WriteProgress& progress = {},
                    int threads = 0, const WriteHook& hook = {});

// Fills the document with a sheet's HTML, as QTextDocument::setHtml fills it but in a fraction of
// the time: the texts and ship lines put in after the import (0: imported whole). The ship
// lines' block format is merged with `shipLines` (their columns), once a fleet.
int fillDocument(QTextDocument& doc, const std::string& html);
int fillDocument(QTextDocument& doc, const std::string& html, const QTextBlockFormat& shipLines);

// The same for the open game: its turns, and its sheets read with the installation's key.
std::vector<ResultTurn> openGameTurns(const RaceAccess& access);
std::vector<ResultRace> openGameRaces();
Sheets readOpenGameSheets(const RaceAccess& access, const ResultTurn& month, const std::vector<RaceId>& races);

// Both steps for the open game, into the folder beside its file (no progress: the command line),
// side by side: each race is laid out as soon as its sheet is read, while the next is read.
std::vector<std::filesystem::path> writeForOpenGame(const RaceAccess& access, const ResultTurn& month,
                                                    const std::vector<RaceId>& races, const WriteHook& hook = {});
std::filesystem::path openGameFolder();

inline const char* kNoRacesChosen = "Please choose the races whose results are to be written";
inline const char* kNotThisGame = "The kept copy of this month is not a whole copy of this game at that turn";

}  // namespace vt::results
