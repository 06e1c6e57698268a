#include "fleets/campaignfleets.h"

#include <algorithm>
#include <string>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dice.h"
#include "core/lookups.h"
#include "core/state.h"
#include "fleets/organise.h"

namespace vt::fleets {

namespace {

struct RaceStock {
    long raceID = 0;
    std::string title;
    std::vector<long> classes;  // classes of the race's own designs, mobile ones when it has any
    std::vector<long> systems;  // systems it knows
};

std::vector<long> ids(std::string_view sql, const Params& ps) {
    std::vector<long> out;
    for (Recordset rs = dbVeltrane().openRecordset(sql, ps, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        out.push_back(rs.field(0).toLong());
    return out;
}

long pick(const std::vector<long>& from) { return from[static_cast<size_t>(RollDice(static_cast<int>(from.size())) - 1)]; }

}  // namespace

CampaignFleets makeCampaignFleets(const std::vector<int32_t>& raceIDs, int fleets, int ships) {
    CampaignFleets made;
    Database& db = dbVeltrane();
    std::vector<RaceStock> stock;
    for (int32_t r : raceIDs) {
        RaceStock s;
        s.raceID = r;
        s.title = db.scalar("SELECT RaceTitle FROM Race WHERE RaceID = ?", {r}).toTextOr("");
        const char* owned =
            "SELECT c.ShipClassID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID"
            " WHERE c.RaceID = ? AND d.RaceID = ?";
        s.classes = ids(std::string(owned) + " AND c.Speed > 0 ORDER BY c.ShipClassID", {r, r});
        if (s.classes.empty()) s.classes = ids(std::string(owned) + " ORDER BY c.ShipClassID", {r, r});
        s.systems = ids("SELECT SystemID FROM RaceSysSurvey WHERE RaceID = ? ORDER BY SystemID", {r});
        if (!s.classes.empty() && !s.systems.empty()) stock.push_back(std::move(s));
    }
    if (stock.empty() || fleets <= 0) return made;
    std::vector<int> numberOf(stock.size(), 0);
    for (int f = 0; f < fleets; ++f) {
        RaceStock& race = stock[static_cast<size_t>(f) % stock.size()];
        const int n = ++numberOf[static_cast<size_t>(f) % stock.size()];
        const long systemID = pick(race.systems);
        const std::string name = race.title + " Fleet " + std::to_string(n);
        db.execute(
            "INSERT INTO Fleet (RaceID, FleetName, SystemID, ReadinessID, Orders, History, Importance, ShowFleet)"
            " VALUES (?, ?, ?, 3, 'No Orders', ?, 1, 1)",
            {race.raceID, name, systemID, "Created on turn " + std::to_string(game().nGameTurn) + "\r\n"});
        const long fleetID = static_cast<long>(db.lastInsertId());
        createMainGroup(fleetID, systemID, name);
        const long group = mainGroupID(fleetID);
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
                {n, race.raceID, fleetID, group, grade, game().nGameTurn, cls});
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
