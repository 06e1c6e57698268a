#include "economy/racechoice.h"

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "economy/transfers.h"
#include "row/Race.h"

namespace vt::economy {

std::vector<FillItem> gameRaceList(GovTypeId govTypeID) {
    std::vector<FillItem> out;
    if (!game().nGameID) return out;
    std::string where = "WHERE GameID = ? AND \"Default\" = 0";
    Params params{game().nGameID};
    if (govTypeID.real()) {
        where += " AND GovTypeID = ?";
        params.push_back(Variant(govTypeID.value()));
    }
    for (const auto& r : rows::select<row::Race>(shorthand::db(), where + " ORDER BY RaceTitle COLLATE NATURALSORT, RaceID", params))
        out.push_back({r.RaceTitle, r.RaceID.value()});
    return out;
}

int indexOfRace(const std::vector<FillItem>& items, RaceId raceID) {
    if (!raceID) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].itemData == raceID.value()) return static_cast<int>(i);
    return -1;
}

bool raceInGame(RaceId raceID) {
    if (!raceID) return false;
    return rows::first<row::Race>(shorthand::db(), "WHERE RaceID = ? AND GameID = ?",
                                  {Variant(raceID), game().nGameID})
        .has_value();
}

}  // namespace vt::economy
