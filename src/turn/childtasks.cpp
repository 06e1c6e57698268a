#include "turn/childtasks.h"

#include <string>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/rules/expendabletech.h"
#include "row/ClassSC.h"
#include "row/ShipyardTask.h"
#include "core/shorthand.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The parents due at the end of the next month (the month's construction has run), by switch,
// that have no child of that kind yet.
std::string dueParents(const char* flag, int kind) {
    return std::string(" FROM ShipyardTask p WHERE p.GameID = ? AND p.") + flag +
           " = 1 AND p.BuildRate + p.CompletedSpaces >= p.TotalSpaces"
           " AND NOT EXISTS (SELECT 1 FROM ShipyardTask k WHERE k.ParentTaskID = p.TaskID AND k.TaskTypeID = " + std::to_string(kind) + ")";
}

// The children made since `after`: their history rows (the month they are built and paid in,
// under the parent's task) and their cost in the race's ledger field.
void bookChildren(int64_t after, int kind, const char* ledgerField) {
    const Params made{Variant(after), game().nGameID};
    const std::string children = "FROM ShipyardTask WHERE TaskID > ? AND GameID = ? AND TaskTypeID = " + std::to_string(kind);
    db().execute("INSERT INTO ConHistory (RaceID, Turn, Description, Cost, TaskID) SELECT RaceID, ?, TaskDescription, Cost, ParentTaskID " +
                     children + " ORDER BY TaskID",
                 {L(game().nGameTurn + 1), Variant(after), game().nGameID});
    db().execute(std::string("UPDATE EconomicTurns SET ") + ledgerField + " = " + ledgerField +
                     " + (SELECT SUM(Cost) " + children + " AND RaceID = EconomicTurns.RaceID) WHERE RaceID IN (SELECT RaceID " + children + ")",
                 {Variant(after), game().nGameID, Variant(after), game().nGameID});
}

int64_t lastTask() { return db().scalar("SELECT COALESCE(MAX(TaskID), 0) FROM ShipyardTask").toLongOr(0); }

}  // namespace

void UpdateSCTasks() {
    const int64_t before = lastTask();
    // One child per small craft row of the parent's class, its size and price from the rules; a
    // row whose item has no rules rows makes none.
    const ExpendableTech tech;
    for (const auto& [parent, craft] : rows::join<row::ShipyardTask, row::ClassSC>(
             db(),
             "ShipyardTask JOIN ClassSC ON ClassSC.ClassID = ShipyardTask.ClassID WHERE ShipyardTask.TaskID IN (SELECT p.TaskID" +
                 dueParents("BuildSC", 9) + ") ORDER BY ShipyardTask.TaskID, ClassSC.rowid",
             {game().nGameID})) {
        const row::TechSystem* t = tech.find(craft.ExpendID);
        if (!t) continue;
        const row::Expendables& e = *tech.items().find(craft.ExpendID);
        row::ShipyardTask child;
        child.GameID = parent.GameID;
        child.RaceID = parent.RaceID;
        child.ShipyardID = parent.ShipyardID;
        child.SystemID = parent.SystemID;
        child.FleetID = parent.FleetID;
        child.ClassID = parent.ClassID;
        child.UnitName = parent.UnitName;
        child.TaskTypeID = TaskTypeId(9);
        child.TotalSpaces = e.BuildSpace * craft.Number;
        child.BuildRate = child.TotalSpaces;
        child.TaskDescription = std::to_string(craft.Number) + "x " + t->Name;
        child.ParentTaskID = parent.TaskID;
        child.Cost = t->Cost * craft.Number;
        rows::insert(db(), child);
    }
    if (lastTask() > before) bookChildren(before, 9, "SCBuildCost");
}

void UpdateOrdnanceTasks() {
    const int64_t before = lastTask();
    // Spaces: 2.5 × magazine space × number over the loadout, a 500th of it to one decimal place,
    // a half going down (the game's Round).
    db().execute("WITH due AS (SELECT p.*, (SELECT SUM(2.5 * o.MgSpace * o.Number) FROM ClassOrdnance o WHERE o.ShipClassID = p.ClassID)"
                 " / 500.0 * 10 AS Tenths, (SELECT SUM(o.Cost * o.Number) FROM ClassOrdnance o WHERE o.ShipClassID = p.ClassID) AS Price" +
                     dueParents("BuildMissiles", 13) +
                     " AND EXISTS (SELECT 1 FROM ClassOrdnance o WHERE o.ShipClassID = p.ClassID AND o.Number > 0)),"
                     " sized AS (SELECT due.*, (CAST(Tenths AS INTEGER) + CASE WHEN Tenths - CAST(Tenths AS INTEGER) > 0.5 THEN 1 ELSE 0 END)"
                     " / 10.0 AS Spaces FROM due)"
                     " INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, SystemID, FleetID, ClassID, UnitName, TaskTypeID, TotalSpaces,"
                     " BuildRate, TaskDescription, ParentTaskID, Cost)"
                     " SELECT GameID, RaceID, ShipyardID, SystemID, FleetID, ClassID, UnitName, 13, Spaces, Spaces, 'Standard Magazine Loadout',"
                     " TaskID, Price FROM sized ORDER BY TaskID",
                 {game().nGameID});
    if (lastTask() > before) bookChildren(before, 13, "MissileConstruction");
}

}  // namespace vt::turn
