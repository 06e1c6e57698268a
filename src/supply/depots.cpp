#include "supply/depots.h"

#include <algorithm>

#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "row/App.h"
#include "row/Depot.h"
#include "row/System.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

}  // namespace

DepotSettings readDepotSettings() {
    const auto app = rows::first<row::App>(db());
    if (!app) return {};
    return {app->MaxDepotSupply, app->DepotChangeTurns};
}

double depotSupply(int32_t placementTurn, int32_t turn, const DepotSettings& s) {
    if (s.depotChangeTurns <= 0) return 0;  // no growth time set: a depot can give nothing
    const int32_t age = std::clamp(turn - placementTurn, 0, s.depotChangeTurns);
    return static_cast<double>(s.maxDepotSupply) / s.depotChangeTurns * age;
}

DepotInformation GetDepotInformation(RaceId raceID, SystemId systemID) {
    DepotInformation d;
    const std::string where = systemID.value() > 0 ? " AND SystemID = ?" : "";
    Params p{L(raceID.value())};
    if (systemID.value() > 0) p.push_back(L(systemID.value()));
    const auto depots = rows::select<row::Depot>(db(), "WHERE RaceID = ?" + where + " ORDER BY PlacementTurn, rowid", p);
    if (depots.empty()) return d;
    const DepotSettings s = readDepotSettings();
    for (const row::Depot& depot : depots) {
        const int32_t placed = depot.PlacementTurn;
        const double supply = depotSupply(placed, game().nGameTurn, s);
        d.supply = roundHalfEven(d.supply + supply);
        ++d.count;
        d.lines.push_back("Turn " + NumberText(placed) + "  " + NumberText(supply) + " Mc");
    }
    return d;
}

std::unordered_map<int32_t, double> depotSupplyBySystem(RaceId raceID) {
    std::unordered_map<int32_t, double> out;
    const auto depots = rows::select<row::Depot>(db(), "WHERE RaceID = ? ORDER BY SystemID, PlacementTurn, rowid", {L(raceID.value())});
    if (depots.empty()) return out;
    const DepotSettings s = readDepotSettings();
    for (const row::Depot& depot : depots) {
        double& total = out[depot.SystemID.value()];
        total = roundHalfEven(total + depotSupply(depot.PlacementTurn, game().nGameTurn, s));
    }
    return out;
}

int32_t GetNumDepots(RaceId raceID, SystemId systemID) {
    return db().scalar("SELECT COUNT(*) FROM Depot WHERE RaceID = ? AND SystemID = ?", {L(raceID.value()), L(systemID.value())}).toLongOr(0);
}

CommandRefusal MoveDepot::check() const {
    if (!toSystemID) return std::string("Please choose the system to place the depot in");
    return std::nullopt;
}

void MoveDepot::apply() {
    db().execute("UPDATE Depot SET SystemID = ?, PlacementTurn = ? WHERE rowid = (SELECT MIN(rowid) FROM Depot"
                 " WHERE RaceID = ? AND SystemID = ?)",
                 {L(toSystemID.value()), L(game().nGameTurn), L(raceID.value()), L(fromSystemID.value())});
    moved = db().changes() > 0;
}

}  // namespace vt::supply
