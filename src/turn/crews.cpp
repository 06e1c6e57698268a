#include "turn/crews.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/messages.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/monthsteps.h"
#include "turn/idlist.h"
#include "core/lookups.h"
#include "row/CrewGrade.h"
#include "row/GovType.h"
#include "row/GradeAdvancement.h"
#include "row/Race.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

constexpr int32_t kTopGrade = 7;
enum Advance : int32_t { kPeace = 1, kWar = 2, kDrilled = 3, kFought = 4 };

std::string gradeName(int32_t grade) { return GetGradeFromGradeID(CrewGradeId(grade)); }

// The lines a step gathers per race, written once at its end.
struct RaceLines {
    std::map<int32_t, std::string> history, grade;
    void flush() {
        for (const auto& [race, text] : history) appendText(db(), TextLog::RaceHistory, race, text);
        for (const auto& [race, text] : grade)
            db().execute("UPDATE ReportTurn SET Grade = COALESCE(Grade, '') || ? WHERE RaceID = ? AND GameTurn = ?",
                         {text, L(race), L(game().nGameTurn + 1)});
    }
};

struct Crew {
    int32_t ship{}, race{}, fleet{}, grade{}, advance{};
    VT_COLUMNS(Crew, ship, race, fleet, grade, advance)
};

// The names a grade increase is told with.
struct CrewNames {
    int32_t ship{};
    std::string name, fleetName, className;
    VT_COLUMNS(CrewNames, ship, name, fleetName, className)
};

// A commander with a flagship, and the ship, as the flagships' month needs them.
struct FlagshipRow {
    CommanderId CommanderID;
    RaceId RaceID;
    std::string Name;
    int32_t GradeID{};
    FleetId FleetID;
    ShipId ShipID;
    std::string ShipName;
    FleetId ShipFleetID;
    CrewGradeId CrewGradeID;
    int32_t TurnsAsFlagship{};
    VT_COLUMNS(FlagshipRow, CommanderID, RaceID, Name, GradeID, FleetID, ShipID, ShipName, ShipFleetID, CrewGradeID, TurnsAsFlagship)
};

// A key and the figure it maps to.
struct KeyValue {
    int32_t key{}, value{};
    VT_COLUMNS(KeyValue, key, value)
};

// The ships whose crews the month trains, of the races `ids`, as a condition on the ship rows
// `ship`: in a fleet of their race that is not mothballed, not prefabricated parts, not lying in a
// repair or refit of their race. The yard's ships are one list of ship and race keys, made once
// for the statement (a two-column list is looked up far slower), not a look-up for each ship.
std::string takingPart(const std::string& ship, const std::vector<int32_t>& ids) {
    return ship + ".RaceID IN (" + idList(ids) + ") AND " + ship + ".Prefab = 0 AND EXISTS (SELECT 1 FROM Fleet f WHERE f.FleetID = " +
           ship + ".FleetID AND f.RaceID = " + ship + ".RaceID AND f.ReadinessID > 1) AND " + ship + ".ShipID * 4294967296 + " + ship +
           ".RaceID NOT IN (SELECT ShipID * 4294967296 + RaceID FROM ShipyardTask WHERE TaskTypeID IN (4, 7))";
}

}  // namespace

std::vector<std::string> UpdateCrewGrades() {
    std::vector<std::string> told;
    if (!economy::claimMonthStep("UpdateCrewGrades")) return told;
    struct RaceInfo {
        int32_t base = 0, atWar = 0;
    };
    std::map<int32_t, RaceInfo> races;
    std::vector<int32_t> ids;
    for (const auto& r : rows::select<row::Race>(db(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID", {game().nGameID})) {
        const auto* gov = rules<row::GovType>()->find(r.GovTypeID);
        if (!gov || gov->StaticGradeID != 0) continue;  // a fixed grade: no ship of the race changes
        races[r.RaceID.value()] = {r.BaseGradeID, r.AtWar};
        ids.push_back(r.RaceID.value());
    }
    if (ids.empty()) return told;
    const std::string taking = takingPart("Ship", ids);
    std::vector<Crew> crews;
    if (game().bUseGrade)
        crews = rows::query<Crew>(db(),
                                  "SELECT Ship.ShipID AS ship, Ship.RaceID AS race, Ship.FleetID AS fleet, Ship.CrewGradeID AS grade,"
                                  " Ship.CrewGradeAdvanceID AS advance FROM Ship WHERE " + taking +
                                      " AND Ship.Shakedown = 0 AND Ship.CrewGradeAdvanceID IN (1, 2, 3) ORDER BY Ship.ShipID");

    // Shakedowns end with the grade given back, never above two over the base nor above 7; a
    // battle's mark goes back to peace or war service. Neither gets a roll this month.
    db().execute("UPDATE Ship SET CrewGradeID = MIN(CrewGradeID + GradeMod, (SELECT r.BaseGradeID FROM Race r WHERE r.RaceID = Ship.RaceID) + 2, 7),"
                 " Shakedown = 0, NewShakedown = 0, GradeMod = 0 WHERE Shakedown <> 0 AND " + taking);
    db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID)"
                 " WHERE CrewGradeAdvanceID = 4 AND " + taking);
    if (crews.empty()) return told;

    // The drill's commander: the fleet's own, not a datagroup's.
    std::unordered_map<int32_t, int32_t> commanderGrade;
    for (const KeyValue& r : rows::query<KeyValue>(db(),
                                                   "SELECT c.FleetID AS key, c.GradeID AS value FROM Commander c WHERE c.DatagroupID = 0"
                                                   " AND c.RaceID IN (" + idList(ids) + ") ORDER BY c.CommanderID"))
        commanderGrade.try_emplace(r.key, r.value);

    const auto chances = rules<row::GradeAdvancement>();
    const int16_t coming = static_cast<int16_t>(game().nGameTurn + 1);
    const std::string time = "Turn " + std::to_string(coming) + ", Imp 0";
    const char* const author = "C.O. Bureau of Personnel";
    RaceLines lines;
    std::vector<int32_t> drillEnded;
    std::map<int32_t, std::vector<int32_t>> risen;  // by the new grade
    std::vector<std::pair<const Crew*, int32_t>> rose;  // in ship order, with the new grade
    bool toldGrade = false;
    for (const Crew& c : crews) {
        const RaceInfo& race = races[c.race];
        const auto* chance = chances->find(EffectiveGradeId(c.grade - race.base + 4));
        if (!chance) {
            // Told once a month, not once for every such ship.
            if (!toldGrade) told.push_back(kNoEffectiveGrade);
            toldGrade = true;
            continue;
        }
        bool rises = false;
        if (c.advance == kPeace) rises = RollDice(100) <= chance->Peace;
        else if (c.advance == kWar) rises = RollDice(100) <= chance->War;
        else {
            const auto cmd = commanderGrade.find(c.fleet);
            const int32_t drill = cmd == commanderGrade.end() ? 0 : cmd->second;
            if (drill == 0 || drill < c.grade + 2) {
                drillEnded.push_back(c.ship);
                continue;
            }
            rises = RollDice(100) <= chance->Drilled;
        }
        if (!rises) continue;
        const int32_t grade = std::min(c.grade + 1, kTopGrade);
        risen[grade].push_back(c.ship);
        rose.emplace_back(&c, grade);
    }
    // The names only of the ships that rose, read once.
    std::unordered_map<int32_t, CrewNames> names;
    if (!rose.empty()) {
        std::vector<int32_t> ships;
        for (const auto& r : rose) ships.push_back(r.first->ship);
        for (CrewNames& n : rows::query<CrewNames>(db(),
                                                   "SELECT s.ShipID AS ship, s.ShipName AS name, f.FleetName AS fleetName,"
                                                   " COALESCE((SELECT c.ClassName FROM ShipClass c WHERE c.ShipClassID = s.ShipClassID),"
                                                   " 'Unknown Class') AS className FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                                                   " AND f.RaceID = s.RaceID WHERE s.ShipID IN (" + idList(ships) + ")"))
            names[n.ship] = std::move(n);
    }
    for (const auto& [crew, grade] : rose) {
        const Crew& c = *crew;
        const CrewNames& n = names[c.ship];
        const std::string name = gradeName(grade);
        AddRaceMessage(RaceId(c.race), msgtype::GradeIncrease, author, "Crew Grade Increase",
                       std::string("Sir,") + kCrLf + kCrLf + n.name + " (" + n.className + " class), currently assigned to " + n.fleetName +
                           ", has increased grade to " + name + kCrLf + kCrLf + "Respectfully, " + kCrLf + author,
                       time, coming);
        lines.history[c.race] += n.name + " has increased grade to " + name + kCrLf;
        lines.grade[c.race] += n.name + ": Grade increased to " + name + kCrLf;
        appendReplacingPlaceholder(db(), TextLog::ShipDetails, c.ship, kNewShipDetails,
                                   "Turn " + std::to_string(game().nGameTurn) + ": Grade increased to " + name + kCrLf);
    }
    for (const auto& [grade, ids] : risen) db().execute("UPDATE Ship SET CrewGradeID = ? WHERE ShipID IN (" + idList(ids) + ")", {L(grade)});
    if (!drillEnded.empty())
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID) WHERE ShipID IN (" +
                     idList(drillEnded) + ")");
    lines.flush();
    return told;
}

void UpdateCommanders() {
    if (!economy::claimMonthStep("UpdateCommanders")) return;
    const Params game_{game().nGameID};
    std::unordered_map<int32_t, int32_t> higher;
    for (const KeyValue& r : rows::scan<KeyValue>(
             db(), "SELECT FleetID AS key, HigherFleetID AS value FROM Fleet WHERE RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
             game_))
        higher[r.key] = r.value;
    // Whether `fleet` is `upper` or lies below it; every fleet lies below the top (0).
    auto underCommand = [&](int32_t upper, int32_t fleet) {
        for (size_t steps = 0; steps <= higher.size() + 1; ++steps) {
            if (fleet == upper) return true;
            if (fleet == 0) return false;
            const auto it = higher.find(fleet);
            if (it == higher.end()) return false;
            fleet = it->second;
        }
        return false;  // a loop in the chain
    };

    struct Flagship {
        int32_t grade, turns;
        bool changed = false;
    };
    std::unordered_map<int32_t, Flagship> ships;  // as this pass has left them
    std::vector<int32_t> released;
    RaceLines lines;
    for (const FlagshipRow& r : rows::scan<FlagshipRow>(
             db(),
             "SELECT c.CommanderID, c.RaceID, c.Name, c.GradeID, c.FleetID, s.ShipID, s.ShipName, s.FleetID AS ShipFleetID, s.CrewGradeID,"
             " s.TurnsAsFlagship FROM Commander c JOIN Ship s ON s.ShipID = c.FlagshipID WHERE c.FlagshipID > 0"
             " AND c.RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?) ORDER BY c.CommanderID",
             game_)) {
        const int32_t race = r.RaceID.value(), id = r.ShipID.value();
        Flagship& f = ships.try_emplace(id, Flagship{r.CrewGradeID.value(), r.TurnsAsFlagship}).first->second;
        if (!underCommand(r.FleetID.value(), r.ShipFleetID.value())) {
            released.push_back(r.CommanderID.value());
            const std::string line = r.ShipName + " is no longer the flagship of " + r.Name + " as it is not in a subordinate fleet" + kCrLf;
            lines.history[race] += line;
            lines.grade[race] += line;
            continue;
        }
        if (f.turns != 2) {
            ++f.turns;
        } else if (r.GradeID > f.grade) {
            ++f.grade;
            f.turns = 0;
            const std::string name = gradeName(f.grade);
            lines.history[race] += r.ShipName + " has increased grade to " + name + " (due to Flagship status)" + kCrLf;
            lines.grade[race] += r.ShipName + ": Grade increased to " + name + " (due to Flagship status)" + kCrLf;
            if (f.grade == r.GradeID) {
                const std::string last = "The flagship of " + r.Name + " can no longer increase in grade due to flagship status" + kCrLf;
                lines.history[race] += last;
                lines.grade[race] += last;
            }
        } else {
            continue;  // the crew has its commander's grade: the count waits at 2
        }
        f.changed = true;
    }
    if (!released.empty()) db().execute("UPDATE Commander SET FlagshipID = 0 WHERE CommanderID IN (" + idList(released) + ")");
    // One statement for each grade and count the flagships end the month with.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> byState;
    for (const auto& [id, f] : ships)
        if (f.changed) byState[{f.grade, f.turns}].push_back(id);
    for (const auto& [state, ids] : byState)
        db().execute("UPDATE Ship SET CrewGradeID = ?, TurnsAsFlagship = ? WHERE ShipID IN (" + idList(ids) + ")",
                     {L(state.first), L(state.second)});
    lines.flush();
}

}  // namespace vt::turn
