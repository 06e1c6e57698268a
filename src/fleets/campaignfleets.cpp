#include "fleets/campaignfleets.h"

#include <algorithm>
#include <string>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/lookups.h"
#include "fleets/organise.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/ShipClass.h"

namespace vt::fleets {

namespace {

struct RaceStock {
    RaceId raceID;
    std::string title;
    std::vector<long> classes;  // classes of the race's own designs, mobile ones when it has any
    std::vector<SystemId> systems;  // systems it knows
};

std::vector<long> classIDs(std::string_view where, const Params& ps) {
    std::vector<long> out;
    for (const auto& [c] : rows::join<row::ShipClass>(
             dbVeltrane(), "ShipClass JOIN ShipDesign d ON d.ShipDesignID = ShipClass.DesignID " + std::string(where), ps))
        out.push_back(c.ShipClassID.value());
    return out;
}

template <class T>
T pick(const std::vector<T>& from) { return from[static_cast<size_t>(RollDice(static_cast<int>(from.size())) - 1)]; }

}  // namespace

CampaignFleets makeCampaignFleets(const std::vector<int32_t>& raceIDs, int fleets, int ships) {
    CampaignFleets made;
    Database& db = dbVeltrane();
    std::vector<RaceStock> stock;
    for (int32_t r : raceIDs) {
        RaceStock s;
        s.raceID = RaceId(r);
        s.title = rows::find<row::Race>(db, s.raceID).value_or(row::Race{}).RaceTitle;
        const char* owned = "WHERE ShipClass.RaceID = ? AND d.RaceID = ?";
        s.classes = classIDs(std::string(owned) + " AND ShipClass.Speed > 0 ORDER BY ShipClass.ShipClassID", {r, r});
        if (s.classes.empty()) s.classes = classIDs(std::string(owned) + " ORDER BY ShipClass.ShipClassID", {r, r});
        for (const row::RaceSysSurvey& k : rows::select<row::RaceSysSurvey>(db, "WHERE RaceID = ? ORDER BY SystemID", {r}))
            s.systems.push_back(k.SystemID);
        if (!s.classes.empty() && !s.systems.empty()) stock.push_back(std::move(s));
    }
    if (stock.empty() || fleets <= 0) return made;
    std::vector<int> numberOf(stock.size(), 0);
    for (int f = 0; f < fleets; ++f) {
        RaceStock& race = stock[static_cast<size_t>(f) % stock.size()];
        const int n = ++numberOf[static_cast<size_t>(f) % stock.size()];
        const SystemId systemID = pick(race.systems);
        const std::string name = race.title + " Fleet " + std::to_string(n);
        row::Fleet fleet;
        fleet.RaceID = race.raceID;
        fleet.FleetName = name;
        fleet.SystemID = systemID;
        fleet.ReadinessID = ReadinessId(3);
        fleet.Orders = "No Orders";
        fleet.History = "Created on turn " + std::to_string(currentGameTurn()) + "\r\n";
        fleet.Importance = 1;
        fleet.ShowFleet = 1;
        rows::insert(db, fleet);
        const FleetId fleetID = fleet.FleetID;
        createMainGroup(fleetID, systemID, name);
        const MapGroupId group = mainGroupID(fleetID);
        // The race's base crew grade; a race made without one crews its ships at grade 4.
        long grade = GetRacialGrade(race.raceID);
        if (grade <= 0) grade = 4;
        // This fleet's share of the ships, of up to two of the race's classes.
        int count = ships / fleets + (f < ships % fleets ? 1 : 0);
        const long first = pick(race.classes), second = pick(race.classes);
        const int firstCount = first == second ? count : (count + 1) / 2;
        for (auto [cls, n] : {std::pair{first, firstCount}, std::pair{second, count - firstCount}}) {
            if (n <= 0) continue;
            // Names go on from the class's count of ships, as a copied fleet's do.
            db.execute(
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
                " INSERT INTO Ship (RaceID, FleetID, MapGroupID, ShipClassID, ShipName, CrewGradeID, CurrentControl, Constructed,"
                " Details, Battles)"
                " SELECT ?, ?, ?, c.ShipClassID, c.ClassName || ' ' || substr('00' || (c.TotalNumber + k.i), -max(3,"
                " length(c.TotalNumber + k.i))), ?, c.DesignCode, ?, 'Additional Details', 0 FROM k JOIN ShipClass c ON"
                " c.ShipClassID = ? ORDER BY k.i",
                {n, race.raceID, fleetID, group, grade, currentGameTurn(), cls});
            db.execute("UPDATE ShipClass SET TotalNumber = TotalNumber + ? WHERE ShipClassID = ?", {n, cls});
            made.ships += n;
        }
        db.execute(
            "UPDATE Fleet SET Speed = COALESCE((SELECT MIN(c.Speed) FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
            " WHERE s.FleetID = ?), 0) WHERE FleetID = ?",
            {fleetID, fleetID});
        ++made.fleets;
    }
    return made;
}

}  // namespace vt::fleets
