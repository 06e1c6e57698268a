// The child tasks of units due next month and the projection of each complex's capacity.
#include "core/textlog.h"
#include "turn/childtasks.h"
#include "turn/construction.h"
#include "shipyards/monthcapacity.h"
#include "turn_fixture.h"

namespace vt::turn::test {
namespace {

using shipyards::CheckShipyardCapacity;

class YardWork : public TurnTest {};

TEST_F(YardWork, UnitsDueNextMonthGetTheirCraftAndLoadoutOnce) {
    const long long fighter = vt::test::expendable(db(), "Fighter", 1);
    const long long shuttle = vt::test::expendable(db(), "Shuttle", 1);
    db().execute("UPDATE Expendables SET BuildSpace = 1 WHERE ExpendID IN (?, ?)", {fighter, shuttle});
    db().execute("UPDATE TechSystem SET Cost = 2 WHERE TechSystemID IN (SELECT TechSystemID FROM Expendables WHERE ExpendID IN (?, ?))", {fighter, shuttle});
    reloadRules();
    insert("ClassSC", {{"ClassID", warship}, {"ExpendID", fighter}, {"Number", 6}});
    insert("ClassSC", {{"ClassID", warship}, {"ExpendID", shuttle}, {"Number", 1}});
    insert("ClassOrdnance", {{"ShipClassID", warship}, {"Number", 20}, {"MgSpace", 1.0}, {"Cost", 0.5}});
    insert("ClassOrdnance", {{"ShipClassID", warship}, {"Number", 10}, {"MgSpace", 2.0}, {"Cost", 1.0}});
    const long long bare = makeClass("Scout", 1, "[SC]");
    const long long due = task(1, "Destroyer 001", {{"ClassID", warship}, {"TotalSpaces", 30.0}, {"CompletedSpaces", 20.0}, {"BuildSC", 1}, {"BuildMissiles", 1}});
    task(1, "Destroyer 002", {{"ClassID", warship}, {"TotalSpaces", 31.0}, {"CompletedSpaces", 20.0}, {"BuildSC", 1}, {"BuildMissiles", 1}});
    task(1, "Scout 001", {{"ClassID", bare}, {"TotalSpaces", 30.0}, {"CompletedSpaces", 20.0}, {"BuildMissiles", 1}});
    for (int twice = 0; twice < 2; ++twice) {
        UpdateSCTasks();
        UpdateOrdnanceTasks();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE ParentTaskID = ?", {due}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE ParentTaskID <> 0"), 3);  // not the one due later, nor an empty loadout
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE ParentTaskID = ? AND TaskTypeID = 9 AND TaskDescription = '6x Fighter'"
                    " AND TotalSpaces = 6 AND BuildRate = 6 AND Cost = 12 AND ShipyardID = ? AND UnitName = 'Destroyer 001' AND SCID = 0",
                    {due, yard}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE ParentTaskID = ? AND TaskTypeID = 13 AND TaskDescription = 'Standard Magazine Loadout'"
                    " AND ABS(TotalSpaces - 0.2) < 1e-9 AND ABS(BuildRate - 0.2) < 1e-9 AND Cost = 20",
                    {due}),
              1);
    // History rows of the month the work is paid in, under the parent's task.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConHistory WHERE TaskID = ? AND Turn = 12", {due}), 3);
    EXPECT_DOUBLE_EQ(value("SELECT SCBuildCost FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 14);
    EXPECT_DOUBLE_EQ(value("SELECT MissileConstruction FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 20);
}

TEST_F(YardWork, CapacityIsSetAgainstTheComingMonthsWork) {
    // Two ships of two modules each, one with a mobile shipyard and a machine shop.
    const long long dock = build::design(db(), race).component(46, 2).insert();
    const long long tender = build::design(db(), race).component(47, 1).component(49, 1).insert();
    const long long dockClass = build::shipClass(db(), dock).insert(), tenderClass = build::shipClass(db(), tender).insert();
    db().execute("INSERT INTO Ship (RaceID, FleetID, ShipClassID) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?)",
                 {race, yardFleet, dockClass, race, yardFleet, dockClass, race, yardFleet, tenderClass});
    db().execute("UPDATE BuildRates SET ModuleRate = 10, MobileRate = 6 WHERE TechLevelID = 0");
    db().execute("UPDATE TaskType SET Rate = 1");
    reloadRules();
    task(1, "Big", {{"BuildRate", 20.0}, {"TotalSpaces", 30.0}, {"CompletedSpaces", 10.0}});
    task(4, "Hurt", {{"BuildRate", 12.0}, {"TotalSpaces", 100.0}});
    const long long assembly = task(5, "Parts", {{"BuildRate", 40.0}, {"TotalSpaces", 100.0}});
    task(2, "Planetary", {{"BuildRate", 500.0}, {"TotalSpaces", 1000.0}, {"PlanetaryBuild", 1}});
    task(12, "PDC", {{"BuildRate", 500.0}, {"TotalSpaces", 1000.0}});
    auto capacity = [&] { return value("SELECT TempSYCap FROM Shipyards WHERE ShipyardID = ?", {yard}).toDouble(); };
    CheckShipyardCapacity();
    EXPECT_DOUBLE_EQ(capacity(), 0);  // 46 - 20 + 4, then 12 over the 10 of the machine shop, then 40 over 28
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "");
    db().execute("UPDATE ShipyardTask SET BuildRate = 20 WHERE TaskID = ?", {assembly});
    CheckShipyardCapacity();
    EXPECT_DOUBLE_EQ(capacity(), 8);

    // A complex without yard components: the whole need is the overrun.
    db().execute("DELETE FROM Ship WHERE FleetID = ?", {yardFleet});
    db().execute("DELETE FROM ShipyardTask");
    task(2, "Station", {{"BuildRate", 12.5}, {"TotalSpaces", 100.0}});
    CheckShipyardCapacity();
    EXPECT_DOUBLE_EQ(capacity(), -12.5);
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Projected Shipyard Capacity Problem: Home Yards exceeding construction capacity by 12.5\r\n");
}

// The allowance of a unit that finishes in the coming month follows the construction step's own
// test, single precision compared exactly: 0.1 + 8.4 reaches 8.5 there, though not in double.
TEST_F(YardWork, AUnitFinishingNextMonthIsJudgedAsTheConstructionStepJudgesIt) {
    db().execute("DELETE FROM Ship WHERE FleetID = ?", {yardFleet});
    db().execute("UPDATE TaskType SET Rate = 1");
    reloadRules();
    const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    const long long t = task(1, "Frigate 001", {{"ClassID", warship}, {"FleetID", fleet}, {"CompletedSpaces", single(0.1)},
                                                {"BuildRate", single(8.4)}, {"TotalSpaces", single(8.5)}});
    CheckShipyardCapacity();
    EXPECT_FLOAT_EQ(static_cast<float>(value("SELECT TempSYCap FROM Shipyards WHERE ShipyardID = ?", {yard}).toDouble()), -8.4f + 4);
    nextMonth();
    UpdateConstruction();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE TaskID = ?", {t}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipName = 'Frigate 001'"), 1);
}

// What the machine shops lose covering a construction-first task is carried to the later tasks
// that draw on them first, and from there into the stored construction capacity.
TEST_F(YardWork, TheMachineShopsShortfallReachesTheStoredCapacity) {
    // One module and two machine shops: construction 10, machine shops 20.
    const long long yardShip = build::design(db(), race).component(46, 1).component(49, 2).insert();
    db().execute("INSERT INTO Ship (RaceID, FleetID, ShipClassID) VALUES (?, ?, ?)", {race, yardFleet, build::shipClass(db(), yardShip).insert()});
    db().execute("UPDATE BuildRates SET ModuleRate = 10, MobileRate = 6 WHERE TechLevelID = 0");
    db().execute("UPDATE TaskType SET Rate = 1");
    reloadRules();
    struct Case {
        double assembly, repair, stored;
    };
    // An assembly of 14 takes the 10 and twice the other 4 from the machine shops (12 left); a
    // repair of 13 then overruns them by 1. An assembly of 25 leaves them 10 in debt.
    for (const Case& c : {Case{14, 13, -1}, Case{14, 12, 0}, Case{25, 1, -11}}) {
        SCOPED_TRACE(c.assembly);
        db().execute("DELETE FROM ShipyardTask");
        task(5, "Parts", {{"BuildRate", c.assembly}, {"TotalSpaces", 100.0}});
        task(4, "Hurt", {{"BuildRate", c.repair}, {"TotalSpaces", 100.0}});
        CheckShipyardCapacity();
        EXPECT_DOUBLE_EQ(value("SELECT TempSYCap FROM Shipyards WHERE ShipyardID = ?", {yard}).toDouble(), c.stored);
    }
}

}  // namespace
}  // namespace vt::turn::test
