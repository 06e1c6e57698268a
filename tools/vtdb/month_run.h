#pragma once
// Ends months of a game from the command line with the same run as "Next Turn" (without its
// Space Master question: whoever holds the folder and its password file is the referee).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/monthrun.h"

namespace vt::tools {

struct MonthsRun {
    int ended = 0;                        // months ended and saved
    std::vector<month::PhaseTime> times;  // the last month's steps
    double keptSeconds = 0;               // its page check and copy before the steps (the copy's last writes go on beside them)
    bool inDoubt = false;                 // the last month tried may stand or not: the disk failed at its commit
};

// Runs up to `months` months on the open game database's game `gameID` (stops at the first that
// is not saved). The dice are seeded with `seed` when given.
// `steps` replaces the month's table (a test's month without one of its steps).
MonthsRun runMonths(GameId gameID, int months, std::optional<uint64_t> seed, const std::vector<month::Phase>* steps = nullptr);

// Opens DIR's game database (the password from DIR's veltrane.ini), takes its default game (else
// its first) and runs `months` months. Raises VtError when the folder holds no game.
MonthsRun runMonthsInFolder(const std::filesystem::path& dir, int months, std::optional<uint64_t> seed,
                            const std::vector<month::Phase>* steps = nullptr);

}  // namespace vt::tools
