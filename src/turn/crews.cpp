#include "turn/crews.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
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

    struct Crew {
        int32_t ship, race, fleet, grade, advance;
        std::string name, fleetName, className;
    };
    std::vector<Crew> crews;
    if (game().bUseGrade)
        for (Recordset rs = db().openRecordset("SELECT s.ShipID, s.RaceID, s.FleetID, s.CrewGradeID, s.CrewGradeAdvanceID, s.ShipName,"
                                               " f.FleetName, COALESCE((SELECT c.ClassName FROM ShipClass c WHERE c.ShipClassID = s.ShipClassID),"
                                               " 'Unknown Class')" + taking + " AND s.Shakedown = 0 AND s.CrewGradeAdvanceID IN (1, 2, 3)"
                                               " ORDER BY s.ShipID",
                                               {}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            crews.push_back({static_cast<int32_t>(rs.field(0).toLongOr(0)), static_cast<int32_t>(rs.field(1).toLongOr(0)),
                             static_cast<int32_t>(rs.field(2).toLongOr(0)), static_cast<int32_t>(rs.field(3).toLongOr(0)),
                             static_cast<int32_t>(rs.field(4).toLongOr(0)), rs.field(5).toTextOr(""), rs.field(6).toTextOr(""),
                             rs.field(7).toTextOr("")});

    // Shakedowns end with the grade given back, never above two over the base nor above 7; a
    // battle's mark goes back to peace or war service. Neither gets a roll this month.
    db().execute("UPDATE Ship SET CrewGradeID = MIN(CrewGradeID + GradeMod, (SELECT r.BaseGradeID FROM Race r WHERE r.RaceID = Ship.RaceID) + 2, 7),"
                 " Shakedown = 0, NewShakedown = 0, GradeMod = 0 WHERE Shakedown <> 0 AND ShipID IN (SELECT s.ShipID" + taking + ")");
    db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID)"
                 " WHERE CrewGradeAdvanceID = 4 AND ShipID IN (SELECT s.ShipID" + taking + ")");
    if (crews.empty()) return;

    // The drill's commander: the fleet's own, not a datagroup's.
    std::unordered_map<int32_t, int32_t> commanderGrade;
    for (Recordset rs = db().openRecordset("SELECT c.FleetID, c.GradeID FROM Commander c WHERE c.DatagroupID = 0 AND c.RaceID IN (" + idList(ids) +
                                               ") ORDER BY c.CommanderID",
                                           {}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        commanderGrade.try_emplace(static_cast<int32_t>(rs.field(0).toLongOr(0)), static_cast<int32_t>(rs.field(1).toLongOr(0)));

    const auto chances = rules<row::GradeAdvancement>();
    const int16_t coming = static_cast<int16_t>(game().nGameTurn + 1);
    const std::string time = "Turn " + std::to_string(coming) + ", Imp 0";
    const char* const author = "C.O. Bureau of Personnel";
    RaceLines lines;
    std::vector<int32_t> drillEnded;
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
        db().execute("UPDATE Ship SET CrewGradeID = ? WHERE ShipID = ?", {L(grade), L(c.ship)});
        AddRaceMessage(c.race, msgtype::GradeIncrease, author, "Crew Grade Increase",
                       std::string("Sir,") + kCrLf + kCrLf + c.name + " (" + c.className + " class), currently assigned to " + c.fleetName +
                           ", has increased grade to " + name + kCrLf + kCrLf + "Respectfully, " + kCrLf + author,
                       time, coming);
        lines.history[c.race] += c.name + " has increased grade to " + name + kCrLf;
        lines.grade[c.race] += c.name + ": Grade increased to " + name + kCrLf;
        appendReplacingPlaceholder(db(), TextLog::ShipDetails, c.ship, kNewShipDetails,
                                   "Turn " + std::to_string(game().nGameTurn) + ": Grade increased to " + name + kCrLf);
    }
    if (!drillEnded.empty())
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT r.AtWar + 1 FROM Race r WHERE r.RaceID = Ship.RaceID) WHERE ShipID IN (" +
                     idList(drillEnded) + ")");
    lines.flush();
}

void UpdateCommanders() {
    if (!economy::claimMonthStep("UpdateCommanders")) return;
    const Params game_{L(game().nGameID)};
    std::unordered_map<int32_t, int32_t> higher;
    for (Recordset rs = db().openRecordset("SELECT FleetID, HigherFleetID FROM Fleet WHERE RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?)",
                                           game_, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        higher[static_cast<int32_t>(rs.field(0).toLongOr(0))] = static_cast<int32_t>(rs.field(1).toLongOr(0));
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
    };
    std::unordered_map<int32_t, Flagship> ships;  // as this pass has left them
    RaceLines lines;
    for (const auto& [cmdr, ship] : rows::join<row::Commander, row::Ship>(
             db(), "Commander JOIN Ship ON Ship.ShipID = Commander.FlagshipID WHERE Commander.FlagshipID > 0"
                   " AND Commander.RaceID IN (SELECT RaceID FROM Race WHERE GameID = ?) ORDER BY Commander.CommanderID",
             game_)) {
        const int32_t race = cmdr.RaceID.value(), id = ship.ShipID.value();
        Flagship& f = ships.try_emplace(id, Flagship{ship.CrewGradeID.value(), ship.TurnsAsFlagship}).first->second;
        if (!underCommand(cmdr.FleetID.value(), ship.FleetID.value())) {
            db().execute("UPDATE Commander SET FlagshipID = 0 WHERE CommanderID = ?", {cmdr.CommanderID});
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
        db().execute("UPDATE Ship SET CrewGradeID = ?, TurnsAsFlagship = ? WHERE ShipID = ?", {L(f.grade), L(f.turns), L(id)});
    }
    lines.flush();
}

}  // namespace vt::turn
