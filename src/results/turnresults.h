#pragma once
// Turn results: for each race of the game, one PDF of what its player may see of the month (its
// letters, its turn report, its fleets with their ships and places, its shipyard tasks, its
// ledger and its research) and nothing of any other race. Places carry the race's own names for
// its systems, as its map shows them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::results {

inline constexpr const char* kFolderName = "Results";

struct ResultRace {
    RaceId raceID;
    std::string title;
};
// The races of the game, by title.
std::vector<ResultRace> resultRaces(long gameID);

// The race's results of the game's current turn `turn` as the HTML that goes into its PDF.
std::string resultsHtml(long gameID, RaceId raceID, int turn);

// The folder of the results beside the game file.
std::filesystem::path folderFor(const std::string& gameFile);
// "turn12-race30-Terran Federation.pdf": characters a file name cannot hold become "_".
std::string fileName(int turn, RaceId raceID, const std::string& title);

// Writes one PDF per race into `folder`; `progress(done, total)` after each. Returns the files.
std::vector<std::filesystem::path> writeResults(long gameID, int turn, const std::vector<RaceId>& races,
                                                const std::filesystem::path& folder,
                                                const std::function<void(int, int)>& progress = {});

// The same for the open game at its current turn, into the folder beside its file.
std::vector<std::filesystem::path> writeForOpenGame(const std::vector<RaceId>& races,
                                                    const std::function<void(int, int)>& progress = {});
std::filesystem::path openGameFolder();

inline const char* kNoRacesChosen = "Please choose the races whose results are to be written";

}  // namespace vt::results
