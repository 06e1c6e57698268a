// The month's construction: progress, completion into new ships and finished work, deliveries,
// and the shipyard's report of each completed task.
#include "core/removal.h"
#include "core/textlog.h"
#include "freight/population.h"
#include "shipyards/lookups.h"
#include "support/currentgame.h"
#include "turn/construction.h"
#include "turn/crews.h"
#include "turn_fixture.h"

namespace vt::turn::test {

std::string TurnTest::shownDetails(long long ship) { return shownText(db(), TextLog::ShipDetails, ship); }

namespace {

class Construction : public TurnTest {};

TEST_F(Construction, ABuildOfTwentyFiveSpacesAtTenCompletesInItsThirdMonthAsANewShip) {
    setCurrentGameTurn(9);
    const long long expend = vt::test::expendable(db(), "Fighter", 1);
    insert("ClassSC", {{"ClassID", warship}, {"ExpendID", expend}, {"Number", 6}});
    const long long t = task(1, "Destroyer 001", {{"ClassID", warship}, {"FleetID", fleet}, {"TotalSpaces", 25.0}, {"TaskDescription", "Build Destroyer"},
                                                  {"BuildSC", 1}});
    UpdateConstruction();
    EXPECT_DOUBLE_EQ(value("SELECT CompletedSpaces FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble(), 10);
    UpdateConstruction();  // the same month again: no further progress
    EXPECT_DOUBLE_EQ(value("SELECT CompletedSpaces FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble(), 10);
    setCurrentGameTurn(10);
    UpdateConstruction();
    EXPECT_DOUBLE_EQ(value("SELECT CompletedSpaces FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble(), 20);
    EXPECT_DOUBLE_EQ(value("SELECT BuildRate FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble(), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipName = 'Destroyer 001'"), 0);
    setCurrentGameTurn(11);
    UpdateConstruction();

    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask WHERE TaskID = ?", {t}), 0);
    const long long ship = value("SELECT ShipID FROM Ship WHERE ShipName = 'Destroyer 001'").toLongOr(0);
    ASSERT_GT(ship, 0);
    EXPECT_EQ(shownDetails(ship), "Constructed on turn 12 at Home Yards\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND Grade = 'Green' AND CrewGradeID = 3 AND Shakedown = 1 AND NewShakedown = 1"
                    " AND GradeMod = 1 AND Constructed = 12 AND CrewGradeAdvanceID = 1 AND CurrentControl = '[DD]' AND FleetID = ?"
                    " AND ShipClassID = ? AND Prefab = 0",
                    {ship, fleet, warship}),
              1);
    EXPECT_EQ(count("SELECT Number FROM ShipSC WHERE ShipID = ? AND ExpendID = ?", {ship, expend}), 6);
    EXPECT_EQ(value("SELECT Construction FROM ReportTurn WHERE RaceID = ? AND GameTurn = 12", {race}).toText(),
              "Build Destroyer - Destroyer 001 (First Fleet)\r\n");
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Shipyard Task Complete: Build Destroyer - Destroyer 001 (First Fleet)\r\n");
    const auto m = db().openRecordset("SELECT Subject, MessageText, Time, ArrivalTurn, MessageTypeID, Author FROM Message WHERE RaceID = ?", {race},
                                      RecordsetType::Snapshot);
    ASSERT_FALSE(m.eof());
    EXPECT_EQ(m.field(0).toText(), "Destroyer built by Home Yards");
    EXPECT_EQ(m.field(1).toText(),
              "Sir,\r\n\r\nHome Yards has completed construction work on the Destroyer class ship Destroyer 001. \r\n\r\n"
              "Destroyer 001 has been assigned to First Fleet and is now on a month-long shakedown cruise.\r\n\r\n"
              "Respectfully, \r\nC.O. Home Yards");
    EXPECT_EQ(m.field(2).toText(), "Turn 12, Imp 0");
    EXPECT_EQ(m.field(3).toLongOr(0), 12);
    EXPECT_EQ(m.field(4).toLongOr(0), 4);
    EXPECT_EQ(m.field(5).toText(), "C.O. Home Yards");
}

// A unit comes into service where it was built: with its assigned fleet when that fleet is at
// the yard, else with the yard's fleet for new units there, else with the complex's own fleet,
// and its letter says where it waits.
TEST_F(Construction, AUnitNeverAppearsAwayFromTheYardThatBuiltIt) {
    const long long sol = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert().id;
    const long long vega = build::system(db(), gameID).number(2).surveyedBy(race, "Vega").insert().id;
    const long long newUnits = build::fleet(db(), race).name("New Units").insert().id;
    db().execute("UPDATE Shipyards SET FleetID = ? WHERE ShipyardID = ?", {newUnits, yard});
    const struct {
        long long fleetAt, newUnitsAt;
        long long joins;
        const char* said;  // the letter's words on the place, or "" when the fleet was there
    } cases[] = {
        {sol, sol, fleet, ""},
        {vega, sol, newUnits, "First Fleet was not in the Sol system when the work was completed, so Pioneer has joined New Units there."},
        {vega, vega, yardFleet, "First Fleet was not in the Sol system when the work was completed, so Pioneer has joined Yard Fleet there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joins);
        db().execute("DELETE FROM Ship");
        db().execute("DELETE FROM Message");
        db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {sol, yardFleet});
        db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {c.fleetAt, fleet});
        db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {c.newUnitsAt, newUnits});
        task(1, "Pioneer", {{"ClassID", warship}, {"FleetID", fleet}});
        nextMonth();
        UpdateConstruction();
        EXPECT_EQ(count("SELECT FleetID FROM Ship WHERE ShipName = 'Pioneer'"), c.joins);
        const std::string letter = value("SELECT MessageText FROM Message WHERE RaceID = ?", {race}).toTextOr("");
        const std::string joined = value("SELECT FleetName FROM Fleet WHERE FleetID = ?", {c.joins}).toText();
        EXPECT_NE(letter.find("Pioneer has been assigned to " + joined), std::string::npos) << letter;
        if (*c.said) {
            EXPECT_NE(letter.find(c.said), std::string::npos) << letter;
        } else {
            EXPECT_EQ(letter.find("was not in"), std::string::npos) << letter;
        }
    }
}

// A reactivation returns the ship to the task's own fleet, also when that fleet has left the
// yard's system and the yard has a fleet for new units there.
TEST_F(Construction, AReactivatedShipJoinsTheTasksOwnFleetWhereverItStands) {
    const long long sol = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert().id;
    const long long vega = build::system(db(), gameID).number(2).surveyedBy(race, "Vega").insert().id;
    const long long newUnits = build::fleet(db(), race).name("New Units").insert().id;
    db().execute("UPDATE Shipyards SET FleetID = ? WHERE ShipyardID = ?", {newUnits, yard});
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID IN (?, ?)", {sol, yardFleet, newUnits});
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {vega, fleet});
    const long long mothball = insert("Ship", {{"RaceID", race}, {"FleetID", yardFleet}, {"ShipClassID", warship}, {"ShipName", "Sleeper"},
                                               {"CrewGradeID", 6}});
    task(8, "Sleeper", {{"ShipID", mothball}, {"ClassID", warship}, {"FleetID", fleet}});
    nextMonth();
    UpdateConstruction();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND FleetID = ? AND MapGroupID = ? AND Grade = 'Green'",
                    {mothball, fleet, vt::freight::GetMainGroupID(FleetId(fleet)).value()}),
              1);
    const std::string letter = value("SELECT MessageText FROM Message WHERE RaceID = ?", {race}).toTextOr("");
    EXPECT_EQ(letter.find("was not in"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Sleeper has been assigned to First Fleet"), std::string::npos) << letter;
}

// Progress is single precision with an exact comparison: tenths add up to the total on time.
TEST_F(Construction, TenthsOfASpaceCompleteInTheMonthTheirSumReachesTheTotal) {
    const struct {
        double total;
        int month;  // the month the task completes
        const char* lastRate;  // the rate shown in its last month of progress
    } cases[] = {{1.0, 10, "0.0999999"}, {0.8, 8, "0.09999996"}, {25.0, 3, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        db().execute("DELETE FROM ShipyardTask");
        const double rate = c.total == 25.0 ? 10.0 : 0.1;
        const long long t = task(1, "Tenths", {{"ClassID", warship}, {"TotalSpaces", c.total}, {"BuildRate", rate}});
        int month = 0;
        std::string shownRate;
        while (count("SELECT COUNT(*) FROM ShipyardTask WHERE TaskID = ?", {t}) == 1 && month < 20) {
            shownRate = vt::shipyards::singleText(value("SELECT BuildRate FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble());
            nextMonth();
            UpdateConstruction();
            ++month;
        }
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(shownRate, c.lastRate);
    }
}

// Grades stay on the grade table: a shakedown two below a low base grade stops at the lowest row,
// and the shakedown ends one below the base, or at the lowest row.
TEST_F(Construction, ShakedownGradesOfLowBaseGradesStayOnTheGradeTable) {
    db().execute("UPDATE Fleet SET ReadinessID = 3");
    const struct {
        int base, shakedown, after;
    } cases[] = {{5, 3, 4}, {3, 1, 2}, {2, 1, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        db().execute("DELETE FROM Ship");
        db().execute("UPDATE Race SET BaseGradeID = ? WHERE RaceID = ?", {c.base, race});
        task(1, "Rookie", {{"ClassID", warship}, {"FleetID", fleet}});
        nextMonth();
        UpdateConstruction();
        const long long ship = value("SELECT ShipID FROM Ship WHERE ShipName = 'Rookie'").toLongOr(0);
        ASSERT_GT(ship, 0);
        EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {ship}), c.shakedown);
        nextMonth();
        UpdateCrewGrades();
        EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {ship}), c.after);
    }
    // A repaired veteran of a race without a base grade: on the table in shakedown and after.
    const long long veteran = build::fleet(db(), race).set("ReadinessID", 3).ship(warship, "Veteran", {{"CrewGradeID", 4}}).insert().ships[0];
    task(4, "Veteran", {{"ShipID", veteran}, {"ClassID", warship}});
    nextMonth();
    UpdateConstruction();
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {veteran}), 1);
    nextMonth();
    UpdateCrewGrades();
    EXPECT_EQ(count("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {veteran}), 2);  // held to the base + 2
    for (const auto& orphan : removal::orphanRows(db())) EXPECT_EQ(orphan.find("CrewGrade"), std::string::npos) << orphan;
}

TEST_F(Construction, PrefabricationAndAssemblyMakeOneShipInPlace) {
    const long long assembled = makeClass("Monitor", 3, "[MO]");
    const long long parts = makeClass("Monitor Parts", 3, "[MP]", assembled);
    db().execute("UPDATE Race SET AtWar = 1 WHERE RaceID = ?", {race});
    task(3, "Monitor 001", {{"ClassID", parts}, {"FleetID", fleet}, {"Number", 3}});
    UpdateConstruction();
    const long long ship = value("SELECT ShipID FROM Ship WHERE ShipName = 'Monitor 001'").toLongOr(0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipName = 'Monitor 001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND Grade = 'N/A' AND Prefab = 1 AND CrewGradeID = 8 AND Shakedown = 0"
                    " AND CrewGradeAdvanceID = 2",
                    {ship}),
              1);
    nextMonth();
    task(5, "Monitor 001", {{"ClassID", parts}, {"FleetID", fleet}, {"ShipID", ship}});
    UpdateConstruction();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND ShipClassID = ? AND CurrentControl = '[MO]' AND Prefab = 0"
                    " AND Grade = 'Green' AND CrewGradeID = 3 AND Shakedown = 1",
                    {ship, assembled}),
              1);
    EXPECT_EQ(shownDetails(ship), "Prefabricated on turn 12 at Home Yards\r\nAssembled on turn 13 at Home Yards\r\n");
    EXPECT_EQ(value("SELECT Subject FROM Message ORDER BY MessageID DESC").toText(), "Monitor Parts assembled by Home Yards");
}

TEST_F(Construction, FinishedWorkOnAShipAndAShipThatIsGone) {
    const long long prefabInto = makeClass("Carrier Parts", 5, "[CP]", warship);
    auto f = build::fleet(db(), race)
                 .ship(warship, "Repaired", {{"CrewGradeID", 6}, {"RepairCost", 40.0}, {"DamagedHull", 3.0}, {"CurrentControl", "[D-]"}})
                 .ship(warship, "Refitted", {{"CrewGradeID", 3}, {"Shakedown", 1}, {"GradeMod", 2}, {"Details", "Additional Details"}})
                 .ship(warship, "Mothball", {{"CrewGradeID", 6}, {"Details", "Launched Turn 2\r\n"}})
                 .insert();
    insert("DamagedComponent", {{"ShipID", f.ships[0]}, {"ComponentID", 5}, {"Number", 1}});
    db().execute("UPDATE Race SET AtWar = 1 WHERE RaceID = ?", {race});
    task(4, "Repaired", {{"ShipID", f.ships[0]}, {"ClassID", warship}});
    task(7, "Refitted", {{"ShipID", f.ships[1]}, {"ClassID", warship}, {"RefitID", prefabInto}});
    task(8, "Mothball", {{"ShipID", f.ships[2]}, {"ClassID", warship}, {"FleetID", fleet}});
    task(4, "Ghost", {{"ShipID", 999999}, {"ClassID", warship}});
    const std::vector<std::string> told = UpdateConstruction();

    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND GradeMod = 3 AND CrewGradeID = 3 AND Shakedown = 1 AND NewShakedown = 0"
                    " AND RepairCost = 0 AND DamagedHull = 0 AND CurrentControl = '[DD]'",
                    {f.ships[0]}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DamagedComponent"), 0);
    EXPECT_EQ(shownDetails(f.ships[0]), "Turn 12: Repairs completed\r\n");
    // Already on shakedown: the grade it gets back stays as recorded.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND GradeMod = 2 AND CrewGradeID = 3 AND ShipClassID = ? AND Prefab = 1"
                    " AND CurrentControl = '[CP]'",
                    {f.ships[1], prefabInto}),
              1);
    EXPECT_EQ(shownDetails(f.ships[1]), "Turn 12: Refit completed\r\n");  // in place of a new ship's placeholder
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND FleetID = ? AND Grade = 'Green' AND CrewGradeID = 3 AND NewShakedown = 1"
                    " AND GradeMod = 1 AND CrewGradeAdvanceID = 2",
                    {f.ships[2], fleet}),
              1);
    EXPECT_EQ(value("SELECT Subject FROM Message WHERE MessageText LIKE '%converted Refitted%'").toText(), "Carrier Parts refitted by Home Yards");
    EXPECT_EQ(shownDetails(f.ships[2]), "Launched Turn 2\r\nTurn 12: Reactivation completed\r\n");  // behind what it held

    // The ship that is gone is told once, reported once and its task removed.
    EXPECT_EQ(told, std::vector<std::string>{std::string(kRepairedShipMissing) + "Ghost"});
    EXPECT_TRUE(dlg.messages().empty());  // told after the month, not shown by the step
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask"), 0);
    nextMonth();
    EXPECT_TRUE(UpdateConstruction().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE Subject = 'Destroyer repaired by Home Yards'"), 2);
}

// A task that names a ship (a repair, a refit, a reactivation, craft for it) goes on while the
// ship's fleet is in another system: Add Task asked about that, and the month advances and
// completes the task as any other, writing no letter of its own.
TEST_F(Construction, WorkOnAShipAwayGoesOnAsAtTheYard) {
    const long long sol = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").insert().id;
    const long long vega = build::system(db(), gameID).number(2).surveyedBy(race, "Vega").insert().id;
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {sol, yardFleet});
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {vega, fleet});
    const long long hurt = insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", warship}, {"ShipName", "Hurt"},
                                           {"CrewGradeID", 5}, {"RepairCost", 10.0}, {"CurrentControl", "[D-]"}});
    const long long old = insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", warship}, {"ShipName", "Old"}, {"CrewGradeID", 5}});
    const long long repair = task(4, "Hurt", {{"ShipID", hurt}, {"ClassID", warship}, {"TotalSpaces", 20.0}});
    const long long refit = task(7, "Old", {{"ShipID", old}, {"ClassID", warship}, {"RefitID", warship}, {"TotalSpaces", 20.0}});
    const long long idle = insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", warship}, {"ShipName", "Idle"}, {"CrewGradeID", 5}});
    task(8, "Idle", {{"ShipID", idle}, {"ClassID", warship}, {"FleetID", yardFleet}, {"TotalSpaces", 10.0}});
    const long long fighter = vt::test::expendable(db(), "Fighter", 1);
    task(9, "Old", {{"ShipID", old}, {"SCID", fighter}, {"Number", 2}, {"TaskDescription", "Build 2 Fighters"}, {"TotalSpaces", 10.0}});
    nextMonth();
    UpdateConstruction();
    for (const long long t : {repair, refit})
        EXPECT_DOUBLE_EQ(value("SELECT CompletedSpaces FROM ShipyardTask WHERE TaskID = ?", {t}).toDouble(), 10) << t;
    // The reactivated ship joins the task's fleet; the fighters are the ship's where it is.
    EXPECT_EQ(value("SELECT FleetID FROM Ship WHERE ShipID = ?", {idle}).toLongOr(0), yardFleet);
    EXPECT_EQ(count("SELECT Number FROM ShipSC WHERE ShipID = ? AND ExpendID = ?", {old, fighter}), 2);
    nextMonth();
    UpdateConstruction();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_EQ(value("SELECT CurrentControl FROM Ship WHERE ShipID = ?", {hurt}).toText(), "[DD]");
    EXPECT_DOUBLE_EQ(value("SELECT RepairCost FROM Ship WHERE ShipID = ?", {hurt}).toDouble(), 0);
    EXPECT_EQ(value("SELECT FleetID FROM Ship WHERE ShipID = ?", {hurt}).toLongOr(0), fleet);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE Subject = 'Destroyer repaired by Home Yards'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message WHERE Subject LIKE '%awaited%'"), 0);
}

TEST_F(Construction, DeliveriesAndTheirReports) {
    const long long fighter = vt::test::expendable(db(), "Fighter", 1);
    const long long pod = vt::test::expendable(db(), "Cargo Pod", 4);
    const long long carrier = build::fleet(db(), race).ship(warship, "Carrier").insert().ships[0];
    auto s = build::system(db(), gameID).surveyedBy(race, "Sol").insert();
    insert("ShipSC", {{"ShipID", carrier}, {"ExpendID", fighter}, {"Number", 4}});
    const long long parent = task(1, "Destroyer 002", {{"ClassID", warship}, {"TotalSpaces", 50.0}});
    task(9, "Carrier", {{"ShipID", carrier}, {"SCID", fighter}, {"Number", 6}, {"ClassID", warship}, {"FleetID", fleet}});
    task(9, "Sol System", {{"SystemID", s.id}, {"SCID", fighter}, {"Number", 1}});
    task(9, "Destroyer 002", {{"ParentTaskID", parent}, {"ClassID", warship}});  // a child of a build: nothing of its own
    task(11, "Carrier", {{"ShipID", carrier}, {"SCID", pod}, {"Number", 2}, {"ClassID", warship}});
    task(13, "Destroyer 003", {{"TaskDescription", "Standard Magazine Loadout"}});
    task(14, "Odd", {{"TaskDescription", "Mystery"}});
    UpdateConstruction();

    EXPECT_EQ(count("SELECT Number FROM ShipSC WHERE ShipID = ? AND ExpendID = ?", {carrier, fighter}), 10);
    EXPECT_EQ(count("SELECT NumExpend FROM SystemItem WHERE SystemID = ? AND RaceID = ? AND ExpendID = ?", {s.id, race, fighter}), 1);
    EXPECT_EQ(count("SELECT NumExpend FROM ShipItem WHERE ShipID = ? AND ExpendID = ?", {carrier, pod}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ShipyardTask"), 1);  // only the parent, still under way

    auto text = [&](const std::string& subject) { return value("SELECT MessageText FROM Message WHERE Subject = ?", {subject}).toText(); };
    EXPECT_NE(text("6 Fighters built by Home Yards").find("Home Yards has completed the construction of 6 Fighters for Carrier (Destroyer class)"
                                                       "\r\n\r\nCarrier is currently assigned to First Fleet\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text("a Fighter built by Home Yards").find("of a Fighter for the Sol system\r\n\r\nRespectfully, "), std::string::npos);
    EXPECT_NE(text("2 Cargo Pods built by Home Yards").find("which have been placed on board Carrier (Destroyer class)"), std::string::npos);
    EXPECT_NE(text("Standard Magazine Loadout completed by Home Yards").find("Standard Magazine Loadout for Destroyer 003"), std::string::npos);
    EXPECT_NE(text("Unknown task removed by Home Yards").find("Mystery - Odd"), std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message"), 5);
}

}  // namespace
}  // namespace vt::turn::test
