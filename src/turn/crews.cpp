#include "turn/crews.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/action.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/dice.h"
#include "core/messages.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "core/textlog.h"
#include "economy/monthsteps.h"
#include "turn/idlist.h"
#include "row/Commander.h"
#include "row/CrewGrade.h"
#include "row/GovType.h"
#include "row/GradeAdvancement.h"
#include "row/Race.h"
#include "row/Ship.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

constexpr int32_t kTopGrade = 7;
enum Advance : int32_t { kPeace = 1, kWar = 2, kDrilled = 3, kFought = 4 };

std::string gradeName(int32_t grade) {
    const auto* g = rules<row::CrewGrade>()->find(CrewGradeId(grade));
    return g ? g->CrewGrade_ : std::string();
}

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
    std::string name, fleetName, className;
    VT_COLUMNS(Crew, ship, race, fleet, grade, advance, name, fleetName, className)
};

// A key and the figure it maps to.
struct KeyValue {
    int32_t key{}, value{};
    VT_COLUMNS(KeyValue, key, value)
};

}  // namespace

void UpdateCrewGrades() {
    if (!economy::claimMonthStep("UpdateCrewGrades")) return;
    struct RaceInfo {
        int32_t base = 0, atWar = 0;
    };
    std::map<int32_t, RaceInfo> races;
    std::vector<int32_t> ids;
    for (const auto& r : rows::select<row::Race>(db(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID", {L(game().nGameID)})) {
        const auto* gov = rules<row::GovType>()->find(r.GovTypeID);
        if (!gov || gov->StaticGradeID != 0) continue;  // a fixed grade: no ship of the race changes
        races[r.RaceID.value()] = {r.BaseGradeID, r.AtWar};
        ids.push_back(r.RaceID.value());
    }
    if (ids.empty()) return;
    // The ships that take part: in a fleet of their race that is not mothballed, not prefabricated
    // parts, not lying in a repair or refit.
    const std::string taking =
        " FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID AND f.RaceID = s.RaceID WHERE s.RaceID IN (" + idList(ids) +
        ") AND f.ReadinessID > 1 AND s.Prefab = 0 AND NOT EXISTS (SELECT 1 FROM ShipyardTask t WHERE t.ShipID = s.ShipID"
        " AND t.RaceID = s.RaceID AND t.TaskTypeID IN (4, 7))";

    std::vector<Crew> crews;
    if (game().bUseGrade)
        crews = rows::query<Crew>(db(),
                                  "SELECT s.ShipID AS ship, s.RaceID AS race, s.FleetID AS fleet, s.CrewGradeID AS grade,"
                                  " s.CrewGradeAdvanceID AS advance, s.ShipName AS name, f.FleetName AS fleetName,"
                                  " COALESCE((SELECT c.ClassName FROM ShipClass c WHERE c.ShipClassID = s.ShipClassID),"
                                  " 'Unknown Class') AS className" + taking + " AND s.Shakedown = 0 AND s.CrewGradeAdvanceID IN (1, 2, 3)"
                                  " ORDER BY s.ShipID");

    // Shakedowns end with the grade given back, never above two over the base nor above 7; a
    // battle's mark goes back to peace or war service. Neither gets a roll this month.
    // The same ships tested row by row: a list of every ship taking part grew with the campaign.
    const std::string takingHere = " AND Ship.RaceID IN (" + idList(ids) +
                                   ") AND Ship.Prefab = 0 AND EXISTS (SELECT 1 FROM Fleet f WHERE f.FleetID = Ship.FleetID AND f.RaceID = Ship.RaceID"
                                   " AND f.ReadinessID > 1) AND NOT EXISTS (SELECT 1 FROM ShipyardTask t WHERE t.ShipID = Ship.ShipID"
                                   " AND t.RaceID = Ship.RaceID AND t.TaskTypeID IN (4, 7))";
    db().execute("UPDATE Ship SET CrewGradeID = MIN(CrewGradeID + GradeMod, (SELECT r.BaseGradeID FROM Race r WHERE r.RaceID = Ship.RaceID) + 2, 7),"
                 " Shakedown = 0, NewShakedown = 0, GradeMod = 0 WHERE Shakedown <> 0" + takingHere);
    db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID)"
                 " WHERE CrewGradeAdvanceID = 4" + takingHere);
    if (crews.empty()) return;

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
    bool told = false;
    for (const Crew& c : crews) {
        const RaceInfo& race = races[c.race];
        const auto* chance = chances->find(EffectiveGradeId(c.grade - race.base + 4));
        if (!chance) {
            // Told once a month, not once for every such ship.
            if (!told) dialogs().message(kNoEffectiveGrade);
            told = true;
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
        const std::string name = gradeName(grade);
        risen[grade].push_back(c.ship);
        AddRaceMessage(RaceId(c.race), msgtype::GradeIncrease, author, "Crew Grade Increase",
                       std::string("Sir,") + kCrLf + kCrLf + c.name + " (" + c.className + " class), currently assigned to " + c.fleetName +
                           ", has increased grade to " + name + kCrLf + kCrLf + "Respectfully, " + kCrLf + author,
                       time, coming);
        lines.history[c.race] += c.name + " has increased grade to " + name + kCrLf;
        lines.grade[c.race] += c.name + ": Grade increased to " + name + kCrLf;
        appendReplacingPlaceholder(db(), TextLog::ShipDetails, c.ship, kNewShipDetails,
                                   "Turn " + std::to_string(game().nGameTurn) + ": Grade increased to " + name + kCrLf);
    }
    for (const auto& [grade, ids] : risen) db().execute("UPDATE Ship SET CrewGradeID = ? WHERE ShipID IN (" + idList(ids) + ")", {L(grade)});
    if (!drillEnded.empty())
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID) WHERE ShipID IN (" +
                     idList(drillEnded) + ")");
    lines.flush();
}

void UpdateCommanders() {
    if (!economy::claimMonthStep("UpdateCommanders")) return;
    const Params game_{L(game().nGameID)};
    std::unordered_map<int32_t, int32_t> higher;
    for (const KeyValue& r : rows::query<KeyValue>(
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
    for (const auto& [cmdr, ship] : rows::join<row::Commander, row::Ship>(
             db(), "Commander JOIN Ship ON Ship.ShipID = Commander.FlagshipID WHERE Commander.FlagshipID > 0"
                   " AND Commander.RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?) ORDER BY Commander.CommanderID",
             game_)) {
        const int32_t race = cmdr.RaceID.value(), id = ship.ShipID.value();
        Flagship& f = ships.try_emplace(id, Flagship{ship.CrewGradeID.value(), ship.TurnsAsFlagship}).first->second;
        if (!underCommand(cmdr.FleetID.value(), ship.FleetID.value())) {
            released.push_back(cmdr.CommanderID.value());
            const std::string line = ship.ShipName + " is no longer the flagship of " + cmdr.Name + " as it is not in a subordinate fleet" + kCrLf;
            lines.history[race] += line;
            lines.grade[race] += line;
            continue;
        }
        if (f.turns != 2) {
            ++f.turns;
        } else if (cmdr.GradeID > f.grade) {
            ++f.grade;
            f.turns = 0;
            const std::string name = gradeName(f.grade);
            lines.history[race] += ship.ShipName + " has increased grade to " + name + " (due to Flagship status)" + kCrLf;
            lines.grade[race] += ship.ShipName + ": Grade increased to " + name + " (due to Flagship status)" + kCrLf;
            if (f.grade == cmdr.GradeID) {
                const std::string last = "The flagship of " + cmdr.Name + " can no longer increase in grade due to flagship status" + kCrLf;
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
