// The races the results are written for. Apart from the PDFs' own code, so that a program that
// lists them (vtdb races) links nothing that lays out text.
#include "results/turnresults.h"

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"

namespace vt::results {

namespace {

struct ListedRace {
    RaceId id;
    std::string title;
    VT_COLUMNS(ListedRace, id, title)
};

}  // namespace

std::vector<ResultRace> resultRaces(GameId gameID) {
    std::vector<ResultRace> out;
    for (const auto& r : rows::query<ListedRace>(dbVeltrane(), "SELECT RaceID AS id, COALESCE(RaceTitle, '') AS title FROM Race WHERE GameID = ?"
                                                       " ORDER BY RaceTitle COLLATE NATURALSORT, RaceID",
                                                 {gameID}))
        out.push_back({r.id, r.title});
    return out;
}

}  // namespace vt::results
