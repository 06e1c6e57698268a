// Crew grades and flagships at the end of a month.
#include "core/dice.h"
#include "core/textlog.h"
#include "turn/crews.h"
#include "turn_fixture.h"

namespace vt::turn::test {
namespace {

class Crews : public TurnTest {
protected:
    long long grade(long long ship) { return value("SELECT CrewGradeID FROM Ship WHERE ShipID = ?", {ship}).toLongOr(0); }
};

TEST_F(Crews, ShakedownsEndAndACrewRisesWithItsReports) {
    db().execute("UPDATE Fleet SET ReadinessID = 3");
    const long long mothballed = build::fleet(db(), race).name("Reserve").set("ReadinessID", 1).ship(warship, "Sleeper", {{"CrewGradeID", 3}, {"Shakedown", 1}, {"GradeMod", 1}}).insert().ships[0];
    auto f = build::fleet(db(), race)
                 .name("Home Guard")
                 .set("ReadinessID", 3)
                 .ship(warship, "Docked", {{"CrewGradeID", 5}, {"CrewGradeAdvanceID", 1}})
                 .ship(warship, "Veteran", {{"CrewGradeID", 5}, {"CrewGradeAdvanceID", 1}, {"Details", "Additional Details"}})
                 .ship(warship, "Newcomer", {{"CrewGradeID", 3}, {"Shakedown", 1}, {"NewShakedown", 1}, {"GradeMod", 1}, {"CrewGradeAdvanceID", 4}})
                 .ship(warship, "Refitted", {{"CrewGradeID", 1}, {"Shakedown", 1}, {"GradeMod", 7}, {"CrewGradeAdvanceID", 1}})
                 .insert();
    // A ship lying in its race's repair rolls nothing; another race's refit of the same id does not count.
    insert("ShipyardTask", {{"RaceID", race}, {"ShipID", f.ships[0]}, {"TaskTypeID", 4}});
    insert("ShipyardTask", {{"RaceID", race + 1000}, {"ShipID", f.ships[1]}, {"TaskTypeID", 7}});
    // The veteran (effective grade 4) rolls first: 1 is within any chance; the refitted ship rolls no more this month.
    dice::script({1});
    UpdateCrewGrades();
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_EQ(grade(f.ships[0]), 5);
    EXPECT_EQ(grade(f.ships[1]), 6);
    EXPECT_EQ(grade(f.ships[2]), 4);  // back one below the base
    EXPECT_EQ(grade(f.ships[3]), 7);  // 1 + 7, held to the base + 2
    EXPECT_EQ(count("SELECT CrewGradeAdvanceID FROM Ship WHERE ShipID = ?", {f.ships[2]}), 1);
    EXPECT_EQ(count("SELECT Shakedown + NewShakedown + GradeMod FROM Ship WHERE ShipID = ?", {f.ships[2]}), 0);
    EXPECT_EQ(grade(mothballed), 3);

    const auto m = db().openRecordset("SELECT Author, Subject, MessageText, Time, MessageTypeID FROM Message WHERE RaceID = ?", {race},
                                      RecordsetType::Snapshot);
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m.field(0).toText(), "C.O. Bureau of Personnel");
    EXPECT_EQ(m.field(1).toText(), "Crew Grade Increase");
    EXPECT_EQ(m.field(2).toText(), "Sir,\r\n\r\nVeteran (Destroyer class), currently assigned to Home Guard, has increased grade to Elite\r\n\r\n"
                                   "Respectfully, \r\nC.O. Bureau of Personnel");
    EXPECT_EQ(m.field(3).toText(), "Turn 12, Imp 0");
    EXPECT_EQ(m.field(4).toLongOr(0), 3);
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Veteran has increased grade to Elite\r\n");
    EXPECT_EQ(value("SELECT Grade FROM ReportTurn WHERE RaceID = ? AND GameTurn = 12", {race}).toText(), "Veteran: Grade increased to Elite\r\n");
    EXPECT_EQ(shownText(db(), TextLog::ShipDetails, f.ships[1]), "Turn 11: Grade increased to Elite\r\n");

    // Once a month: a second call rolls nothing.
    UpdateCrewGrades();
    EXPECT_EQ(grade(f.ships[1]), 6);
}

// One rule says which ships the month trains, and all three of its works follow it: the end of a
// shakedown, the end of a battle's mark and the roll. A ship outside it keeps all three as they were.
TEST_F(Crews, OnlyTheShipsTakingPartEndAShakedownOrABattleMarkOrRoll) {
    const long long other = build::race(db(), gameID).title("Valdari").govType(1).insert();
    struct Case {
        const char* name;
        int readiness;
        bool prefab;
        int yardTask;  // 0 none, else the task type the ships lie in
        bool othersFleet;
        bool takesPart;
    };
    const Case cases[] = {
        {"active", 3, false, 0, false, true},  {"mothballed", 1, false, 0, false, false}, {"prefabricated", 3, true, 0, false, false},
        {"in a repair", 3, false, 4, false, false}, {"in a refit", 3, false, 7, false, false},
        {"in another race's fleet", 3, false, 0, true, false},
    };
    struct Ships {
        long long shakedown, marked, roller;
    };
    std::vector<Ships> made;
    for (const Case& c : cases) {
        auto f = build::fleet(db(), c.othersFleet ? other : race)
                     .name(c.name)
                     .set("ReadinessID", c.readiness)
                     .ship(warship, std::string(c.name) + " 1", {{"CrewGradeID", 3}, {"Shakedown", 1}, {"GradeMod", 1}, {"Prefab", c.prefab}})
                     .ship(warship, std::string(c.name) + " 2", {{"CrewGradeID", 5}, {"CrewGradeAdvanceID", 4}, {"Prefab", c.prefab}})
                     .ship(warship, std::string(c.name) + " 3", {{"CrewGradeID", 5}, {"CrewGradeAdvanceID", 1}, {"Prefab", c.prefab}})
                     .insert();
        db().execute("UPDATE Ship SET RaceID = ? WHERE FleetID = ?", {race, f.id});
        if (c.yardTask)
            for (long long s : f.ships) insert("ShipyardTask", {{"RaceID", race}, {"ShipID", s}, {"TaskTypeID", c.yardTask}});
        made.push_back({f.ships[0], f.ships[1], f.ships[2]});
    }
    dice::script({1});  // the one roll: the active roller's, within any chance
    UpdateCrewGrades();
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(count("SELECT Shakedown FROM Ship WHERE ShipID = ?", {made[i].shakedown}), c.takesPart ? 0 : 1) << c.name;
        EXPECT_EQ(grade(made[i].shakedown), c.takesPart ? 4 : 3) << c.name;
        EXPECT_EQ(count("SELECT CrewGradeAdvanceID FROM Ship WHERE ShipID = ?", {made[i].marked}), c.takesPart ? 1 : 4) << c.name;
        EXPECT_EQ(grade(made[i].roller), c.takesPart ? 6 : 5) << c.name;
    }
}

TEST_F(Crews, DrillNeedsACommanderTwoGradesAboveAndFixedGradesStayPut) {
    auto f = build::fleet(db(), race).name("Drill").set("ReadinessID", 3).ship(warship, "Cadet", {{"CrewGradeID", 4}, {"CrewGradeAdvanceID", 3}}).insert();
    insert("Commander", {{"RaceID", race}, {"FleetID", f.id}, {"GradeID", 5}, {"Name", "Adm. Kell"}});
    UpdateCrewGrades();
    EXPECT_EQ(count("SELECT CrewGradeAdvanceID FROM Ship WHERE ShipID = ?", {f.ships[0]}), 1);  // the drill ends without a roll

    nextMonth();
    const long long gov = insert("GovType", {{"GovName", "Fixed"}, {"StaticGradeID", 4}});
    reloadRules();
    db().execute("UPDATE Race SET GovTypeID = ? WHERE RaceID = ?", {gov, race});
    db().execute("UPDATE Ship SET Shakedown = 1, GradeMod = 2, CrewGradeAdvanceID = 4 WHERE ShipID = ?", {f.ships[0]});
    UpdateCrewGrades();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND Shakedown = 1 AND CrewGradeAdvanceID = 4 AND CrewGradeID = 4", {f.ships[0]}), 1);
}

TEST_F(Crews, AFlagshipRisesEveryThirdMonthUpToItsCommanderAndLosesItsStatusOutsideTheChain) {
    const long long top = build::fleet(db(), race).name("Home Fleet").insert().id;
    auto below = build::fleet(db(), race).name("Escort").set("HigherFleetID", top).ship(warship, "Flagship", {{"CrewGradeID", 4}}).insert();
    auto sibling = build::fleet(db(), race).name("Far Patrol").ship(warship, "Stray", {{"CrewGradeID", 3}}).insert();
    const long long kell = insert("Commander", {{"RaceID", race}, {"FleetID", top}, {"GradeID", 5}, {"Name", "Kell"}, {"FlagshipID", below.ships[0]}});
    const long long ruan = insert("Commander", {{"RaceID", race}, {"FleetID", below.id}, {"GradeID", 6}, {"Name", "Ruan"}, {"FlagshipID", sibling.ships[0]}});
    for (int month = 0; month < 3; ++month) {
        if (month) nextMonth();
        UpdateCommanders();
        UpdateCommanders();  // a second call in the month counts nothing
    }
    EXPECT_EQ(count("SELECT CrewGradeID * 10 + TurnsAsFlagship FROM Ship WHERE ShipID = ?", {below.ships[0]}), 50);
    EXPECT_EQ(count("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {kell}), below.ships[0]);
    EXPECT_EQ(count("SELECT FlagshipID FROM Commander WHERE CommanderID = ?", {ruan}), 0);
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race),
              "Stray is no longer the flagship of Ruan as it is not in a subordinate fleet\r\n"
              "Flagship has increased grade to Crack (due to Flagship status)\r\n"
              "The flagship of Kell can no longer increase in grade due to flagship status\r\n");
    EXPECT_EQ(value("SELECT Grade FROM ReportTurn WHERE RaceID = ? AND GameTurn = 14", {race}).toText(),
              "Flagship: Grade increased to Crack (due to Flagship status)\r\n"
              "The flagship of Kell can no longer increase in grade due to flagship status\r\n");
}

}  // namespace
}  // namespace vt::turn::test
