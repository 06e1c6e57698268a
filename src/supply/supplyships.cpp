#include "supply/supplyships.h"

#include <algorithm>
#include <vector>

#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "supply/fleetships.h"
#include "supply/minister.h"
#include "supply/network.h"
#include "core/shorthand.h"
#include "row/RaceSysSurvey.h"
#include "row/Ship.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

struct ShipSupplies {
    ShipId ShipID;
    double OBSupplies{};
    VT_COLUMNS(ShipSupplies, ShipID, OBSupplies)
};

struct SupplyShipLoad {
    ShipId ShipID;
    RaceId RaceID;
    SystemId SystemID;
    VT_COLUMNS(SupplyShipLoad, ShipID, RaceID, SystemID)
};

}  // namespace

namespace {

// Draws from the stores in their order, each left with what it keeps; what was drawn.
template <class Stores>
double drawFrom(Stores& stores, double needed) {
    double still = needed;
    for (auto& [ship, onBoard] : stores) {
        if (still <= 0) break;
        if (onBoard <= 0) continue;  // emptied by an earlier draw
        if (onBoard > still) {
            onBoard -= still;
            db().execute("UPDATE Ship SET OBSupplies = ? WHERE ShipID = ?", {onBoard, ship});
            still = 0;
        } else {
            still -= onBoard;
            onBoard = 0;
            db().execute("UPDATE Ship SET OBSupplies = 0 WHERE ShipID = ?", {ship});
        }
    }
    return needed - still;
}

}  // namespace

double FindSupplyShips(RaceId raceID, SystemId systemID, double needed) {
    auto ships = rows::query<ShipSupplies>(db(),
                                           "SELECT s.ShipID, s.OBSupplies FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                                           " WHERE s.OBSupplies > 0 AND f.SystemID = ? AND f.RaceID = ? ORDER BY s.ShipID",
                                           {L(systemID.value()), L(raceID.value())});
    return drawFrom(ships, needed);
}

SuppliesOnBoard::SuppliesOnBoard(const std::vector<FleetShip>& ships) {
    for (const FleetShip& s : ships)
        if (s.onBoard > 0) bySystem_[s.SystemID].push_back({s.ShipID, s.onBoard});
    for (auto& [system, stores] : bySystem_)
        std::sort(stores.begin(), stores.end(), [](const Store& a, const Store& b) { return a.ship < b.ship; });
}

double SuppliesOnBoard::draw(SystemId systemID, double needed) {
    const auto stores = bySystem_.find(systemID);
    return stores == bySystem_.end() ? 0.0 : drawFrom(stores->second, needed);
}

// Ships already at 0 are left unwritten: most of a supplied fleet's ships are.
void SetFleetSupplied(FleetId fleetID) {
    db().execute("UPDATE Ship SET NoMaintTurns = 0 WHERE FleetID = ? AND NoMaintTurns IS NOT 0", {L(fleetID.value())});
}

void LoadAllSupplyShips() {
    const auto loads = rows::query<SupplyShipLoad>(
        db(),
        // From the few supply classes to their ships: joined the other way, every ship was read.
        "SELECT s.ShipID, s.RaceID, f.SystemID FROM ShipClass c CROSS JOIN Ship s ON s.ShipClassID = c.ShipClassID"
        " JOIN Fleet f ON f.FleetID = s.FleetID JOIN Race r ON r.RaceID = s.RaceID"
        " WHERE c.SupplyShip = 1 AND r.GameID = ? AND s.MaxSupply > s.OBSupplies ORDER BY s.ShipID",
        {game().nGameID});
    for (const SupplyShipLoad& l : loads) LoadSupplyShip(l.RaceID, l.SystemID, l.ShipID);
}

void LoadSupplyShip(RaceId raceID, SystemId systemID, ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), ShipId(shipID));
    const auto sys = rows::first<row::RaceSysSurvey>(db(), "WHERE RaceID = ? AND SystemID = ?", {L(raceID.value()), L(systemID.value())});
    if (!ship || !sys) return;
    const double room = ship->MaxSupply - ship->OBSupplies;
    const double left = sys->SupplyStatus - sys->SupplyUsed;
    if (room <= 0 || left <= 0) return;
    const double amount = left < room ? left : room;
    UpdateSystemSupplyUsed(raceID, systemID, amount);
    db().execute("UPDATE Ship SET OBSupplies = OBSupplies + ? WHERE ShipID = ?", {amount, L(shipID.value())});
    sendMinisterReport(raceID, "Logistics Minister", "Maintenance Supplies Loaded",
                       "Supply Ship " + ship->ShipName + " has loaded " + FixedText(amount, 1) +
                           " MC of maintenance supplies." + kCRLF + kCRLF);
    db().execute("INSERT INTO MaintenanceHistory (RaceID, GameTurn, Description, Maintenance) VALUES (?, ?, 'Loading Supply Ships', ?)",
                 {L(raceID.value()), L(game().nGameTurn + 1), amount});
    db().execute("UPDATE EconomicTurns SET Maintenance = Maintenance + ? WHERE RaceID = ?", {amount, L(raceID.value())});
}

}  // namespace vt::supply
