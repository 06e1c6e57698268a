#include "supply/campaignsupply.h"

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/bodies.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "economy/income.h"
#include "races/survey_transfer.h"
#include "supply/controlsheet.h"
#include "supply/network.h"
#include "row/Ordnance.h"
#include "row/Weapons.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// Up to two kinds of ordnance the race knows (its tech known or completed), from the rules data:
// the first weapons that fire them. A round the race does not know could be neither bought nor
// moved in its windows.
// Rounds of each campaign ordnance a class's loadout holds.
constexpr int kCampaignRounds = 12;
// Rounds of each a collier carries for its fleet.
constexpr int kCollierRounds = 200;

struct KnownTech {
    int32_t TechID = 0;
    VT_COLUMNS(KnownTech, TechID)
};

std::vector<std::pair<WeaponId, row::Ordnance>> campaignOrdnance(int32_t raceID) {
    std::set<int32_t> known;
    for (const KnownTech& t :
         rows::query<KnownTech>(db(), "SELECT TechID FROM RaceTech WHERE RaceID = ? AND Researching IN (0, 2)", {L(raceID)}))
        known.insert(t.TechID);
    std::vector<std::pair<WeaponId, row::Ordnance>> out;
    const auto ordnance = rules<row::Ordnance>();
    for (const row::Weapons& w : *rules<row::Weapons>()) {
        if (out.size() == 2) break;
        if (w.OrdnanceID.value() <= 0) continue;
        // Two kinds of round: a second weapon firing the same one (the XO form) would list it twice.
        if (!out.empty() && out.front().second.OrdnanceID == w.OrdnanceID) continue;
        const row::Ordnance* o = ordnance->find(w.OrdnanceID);
        if (o && known.count(o->TechID1)) out.emplace_back(w.WeaponID, *o);
    }
    return out;
}

}  // namespace

void makeCampaignEconomy(RaceId raceID) {
    static const std::string kSize = "(4 + (PlanetID * 7919) % 150)";
    static const std::string kMost = "(CASE EnvValueID WHEN 1 THEN 150 WHEN 4 THEN 50 ELSE 16 END)";
    // The depot and network constants, when the database came without them.
    db().execute("UPDATE App SET McPerDepot = 500 WHERE McPerDepot <= 0");
    db().execute("UPDATE App SET MaxDepotSupply = 1000 WHERE MaxDepotSupply <= 0");
    db().execute("UPDATE App SET DepotChangeTurns = 10 WHERE DepotChangeTurns <= 0");
    db().execute("UPDATE App SET MinSupply = 50 WHERE MinSupply <= 0");
    db().execute("UPDATE Game SET SupplyRulesActive = 1, SYSupplyRulesActive = 1, MissileTracking = 1, ReplenishPopSize = 50"
                 " WHERE GameID = ?",
                 {game().nGameID});
    game().bSupplyRulesActive = game().bSYSupplyRulesActive = game().bMissileTracking = true;
    game().nReplenishPopSize = 50;

    // A free planet that may hold a population in every third system the race knows outside
    // every race's home system, in system order. Its size varies with the planet up to the least
    // the month's growth lets its environment hold under any habitability (150, 50 or 16 PU),
    // so no colony shrinks in the first month; its industry is a third of its PU, within the
    // half that a population supports.
    db().execute(
        "WITH known AS (SELECT v.SystemID, (SELECT COUNT(*) FROM RaceSysSurvey u WHERE u.RaceID = v.RaceID AND u.SystemID < v.SystemID) AS n"
        "   FROM RaceSysSurvey v WHERE v.RaceID = ? AND v.SystemID NOT IN (SELECT SystemID FROM Race WHERE GameID = ?)),"
        " chosen AS (SELECT (SELECT MIN(p.PlanetID) FROM Planet p JOIN Star st ON st.StarID = p.StarID"
        "   WHERE st.SystemID = known.SystemID AND p.RaceID = 0 AND p.RaceID2 = 0 AND p.EnvValueID > 0 AND p.MinContentID > 0"
        "   AND p.Type NOT IN " + std::string(kNoPopulationPlanetTypes) + ") AS PlanetID,"
        "   known.SystemID FROM known WHERE known.n % 3 = 0)"
        " UPDATE Planet SET RaceID = ?, Population = MIN(" + kSize + ", " + kMost + "), IU = MIN(" + kSize + ", " + kMost + ") / 3"
        " WHERE PlanetID IN (SELECT PlanetID FROM chosen)",
        {L(raceID.value()), game().nGameID, L(raceID.value())});
    db().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND ControlRaceID = 0 AND SystemID IN"
                 " (SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.RaceID = ? OR p.RaceID2 = ?)",
                 {L(raceID.value()), L(raceID.value()), L(raceID.value()), L(raceID.value())});

    // Depots to match the worlds: one in the home system, grown, and one each in the first
    // populated systems, still growing.
    db().execute("INSERT INTO Depot (RaceID, SystemID, PlacementTurn) SELECT RaceID, SystemID, ? FROM Race WHERE RaceID = ?",
                 {L(game().nGameTurn - 10), L(raceID.value())});
    db().execute("INSERT INTO Depot (RaceID, SystemID, PlacementTurn) SELECT ?, st.SystemID, ? FROM Planet p"
                 " JOIN Star st ON st.StarID = p.StarID WHERE p.RaceID = ? ORDER BY p.PlanetID LIMIT 3",
                 {L(raceID.value()), L(game().nGameTurn - 4), L(raceID.value())});
    // Ground forces to match: militia on every world the race holds, more on a larger one, and
    // a garrison on the home world.
    db().execute("INSERT INTO RacePCF (RaceID, PCFTypeID, PlanetID, MoonID, NumberPCF)"
                 " SELECT ?, 1, PlanetID, 0, 2 + CAST(Population / 50 AS INTEGER) FROM Planet"
                 " WHERE RaceID = ? AND Population > 0 AND EXISTS (SELECT 1 FROM PCF WHERE PCFTypeID = 1)",
                 {L(raceID.value()), L(raceID.value())});
    db().execute("INSERT INTO RacePCF (RaceID, PCFTypeID, PlanetID, MoonID, NumberPCF)"
                 " SELECT ?, 2, p.PlanetID, 0, 10 FROM Planet p JOIN Star st ON st.StarID = p.StarID"
                 " WHERE p.RaceID = ? AND p.Population > 0 AND st.SystemID = (SELECT SystemID FROM Race WHERE RaceID = ?)"
                 " AND EXISTS (SELECT 1 FROM PCF WHERE PCFTypeID = 2)",
                 {L(raceID.value()), L(raceID.value()), L(raceID.value())});
}

namespace {
struct KnownSystem {
    SystemId SystemID;
    VT_COLUMNS(KnownSystem, SystemID)
};
}  // namespace

void bookCampaignIncome(RaceId raceID) {
    double total = 0;
    for (const KnownSystem& k : rows::query<KnownSystem>(db(), "SELECT SystemID FROM RaceSysSurvey WHERE RaceID = ? ORDER BY SystemID", {raceID})) {
        double population = 0;
        const double production = economy::CalculateSystemIncome(k.SystemID, raceID, population);
        db().execute("UPDATE RaceSysSurvey SET ProductionIncome = ? WHERE RaceID = ? AND SystemID = ?", {production, raceID, k.SystemID});
        total += production;
    }
    db().execute("UPDATE EconomicTurns SET Income = ? WHERE RaceID = ?", {total, raceID});
    // The supply those worlds and depots give, spread as the month spreads it: without it the
    // home yards could take no task before the first month's end.
    GenerateSystemSupplyStatus(raceID);
}

void stockCampaignSupply(const std::vector<int32_t>& raceIDs, const ClassCopier& copyClass) {
    for (int32_t raceID : raceIDs) {
        const Params race{L(raceID)};
        const auto ordnance = campaignOrdnance(raceID);
        double space = 0, perRound = 0;
        for (const auto& entry : ordnance) space += kCampaignRounds * entry.second.MgSpace, perRound += entry.second.MgSpace;
        // A class gets the loadout only where the magazines its design holds (200 space each)
        // take it: no class is given room its design does not have.
        const std::string holds = "MagazineCapacity * 200 >= ?";
        for (const auto& [weapon, o] : ordnance)
            db().execute("INSERT INTO ClassOrdnance (ShipClassID, WeaponID, OrdnanceName, Number, Cost, MgSpace, LauncherType)"
                         " SELECT ShipClassID, ?, ?, ?, ?, ?, ? FROM ShipClass WHERE RaceID = ? AND Collier = 0 AND " + holds,
                         {weapon, o.Name, L(kCampaignRounds), o.Cost, o.MgSpace, o.LauncherType, L(raceID), Variant(space)});
        // The collier and supply ship classes: further classes on the design of the race's first
        // mobile class whose magazines take a collier's stock, under their own names.
        const Variant firstRow = db().scalar("SELECT ShipClassID FROM ShipClass WHERE RaceID = ? AND Speed > 0 AND " + holds +
                                                 " ORDER BY ShipClassID LIMIT 1",
                                             {L(raceID), Variant(kCollierRounds * perRound)});
        const long first = firstRow.toLongOr(0);
        if (first == 0) continue;
        const std::string firstName = db().scalar("SELECT ClassName FROM ShipClass WHERE ShipClassID = ?", {L(first)}).toTextOr("");
        long made[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            made[k] = copyClass(static_cast<int32_t>(first), firstName + (k == 0 ? " Collier" : " Tender"));
            if (made[k] == 0) continue;
            db().execute(std::string("UPDATE ShipClass SET ") + (k == 0 ? "Collier" : "SupplyShip") + " = 1 WHERE ShipClassID = ?",
                         {L(made[k])});
        }
        if (made[0] == 0 || made[1] == 0) continue;
        // In every fourth fleet of the race from its second on (the first holds its home yards in
        // a small campaign too), its first ship carries ordnance, its second supplies; the fleets
        // that hold a shipyard complex keep their ships.
        const char* nth =
            "SELECT s.ShipID FROM Ship s WHERE s.FleetID IN (SELECT f.FleetID FROM Fleet f WHERE f.RaceID = ?"
            "   AND f.FleetID NOT IN (SELECT ComplexFleetID FROM Shipyards)"
            "   AND (SELECT COUNT(*) FROM Fleet g WHERE g.RaceID = f.RaceID AND g.FleetID < f.FleetID) % 4 = 1)"
            " AND (SELECT COUNT(*) FROM Ship t WHERE t.FleetID = s.FleetID AND t.ShipID < s.ShipID) = ?";
        db().execute(std::string("UPDATE Ship SET ShipClassID = ? WHERE ShipID IN (") + nth + ")", {made[0], L(raceID), 0});
        db().execute(std::string("UPDATE Ship SET ShipClassID = ?, MaxSupply = 100, OBSupplies = 20 WHERE ShipID IN (") + nth + ")",
                     {made[1], L(raceID), 1});
        // A ship that changed class is a ship of the new class's design: its damage records named
        // the old design's systems, and it takes the new class's control sheet.
        for (const char* damage : {"DamagedDesignComp", "DamagedComponent"})
            db().execute(std::string("DELETE FROM ") + damage + " WHERE ShipID IN (SELECT ShipID FROM Ship WHERE ShipClassID IN (?, ?))",
                         {made[0], made[1]});
        giveClassSheets(db(), "ShipClassID IN (?, ?)", {made[0], made[1]}, false);
        // Named as the class's own ships are ("Destroyer Collier 001"), not after the class they left.
        db().execute("UPDATE Ship SET ShipName = (SELECT c.ClassName FROM ShipClass c WHERE c.ShipClassID = Ship.ShipClassID) || ' ' ||"
                     " printf('%03d', (SELECT COUNT(*) FROM Ship t WHERE t.ShipClassID = Ship.ShipClassID AND t.ShipID <= Ship.ShipID))"
                     " WHERE ShipClassID IN (?, ?)",
                     {made[0], made[1]});
        for (long cls : made)
            db().execute("UPDATE ShipClass SET TotalNumber = (SELECT COUNT(*) FROM Ship WHERE ShipClassID = ?) WHERE ShipClassID = ?",
                         {L(cls), L(cls)});
        // The collier's stock is in its magazines.
        for (const auto& [weapon, o] : ordnance)
            db().execute("INSERT INTO ShipWeapon (ShipID, WeaponID, Number, MgSpace, Cost, OrdnanceName, LauncherType)"
                         " SELECT ShipID, ?, ?, ?, ?, ?, ? FROM Ship WHERE ShipClassID = ?",
                         {weapon, L(kCollierRounds), o.MgSpace, o.Cost, o.Name, o.LauncherType, made[0]});
    }
}

void giveCampaignRoute(RaceId owner, RaceId guest, SystemId systemID) {
    auto knows = [](RaceId race, SystemId system) {
        return !db().scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, system}).isEmpty();
    };
    if (!knows(owner, systemID) || knows(guest, systemID)) return;
    // Outward from the system along the owner's links, to the first system the guest knows.
    const Links links = exploredLinks(owner, false);
    std::map<SystemId, SystemId> cameFrom{{systemID, SystemId()}};
    std::deque<SystemId> queue{systemID};
    SystemId reached;
    while (!queue.empty() && !reached) {
        const SystemId at = queue.front();
        queue.pop_front();
        const auto it = links.find(at);
        if (it == links.end()) continue;
        for (const SystemId next : it->second) {
            if (!next || !cameFrom.emplace(next, at).second) continue;
            if (knows(guest, next)) {
                reached = next;
                break;
            }
            queue.push_back(next);
        }
    }
    TransferSystemKnowledge give;
    give.giveRaceID = owner;
    give.receiveRaceID = guest;
    for (SystemId s = reached ? reached : systemID; s; s = cameFrom[s]) give.systems.push_back(s);
    give.apply();
}

}  // namespace vt::supply
