// The end of a month as one action, and the steps of it built here: turn records, orbital
// motion, growth, bonus PTU, research, relationships and upkeep.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/context.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/menuguards.h"
#include "core/rules/catalogue.h"
#include "core/monthrun.h"
#include "core/state.h"
#include "core/textlog.h"
#include "damage/repair.h"
#include "support/builders.h"
#include "research/monthresearch.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "turn/endturn.h"
#include "turn/monthrecords.h"
#include "turn/monthtable.h"
#include "turn/upkeep.h"
#include "universe/growth.h"

namespace vt::turn::test {

namespace {

namespace build = vt::test::build;
using namespace vt::research;

class MonthTest : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).impulse(3).hashedSMPassword("master").insert();
        GameSettings& g = game();
        g.nGameID = GameId(gameID);
        g.nGameTurn = 4;
        g.nGameImpulse = 3;
        g.nGrowthFreq = 1;
        g.nHighGrowth = 1.042f;
        g.nMediumGrowth = 1.023f;
        g.nLowGrowth = 1.012f;
        g.bOrbitalMotion = false;
        setSpaceMasterMode(true);
        race = build::race(db(), gameID).title("Terran Federation").techLevel(1).set("HI5", 1).insert();
        sys = build::system(db(), gameID).planet("T", {{"EnvValueID", 1}, {"HabIndex", 5}}).planet("ST", {{"EnvValueID", 1}}).insert();
    }
    void populate(long long planet, double pu, std::vector<std::pair<std::string, Variant>> more = {}) {
        db().execute("UPDATE Planet SET RaceID = ?, Population = ? WHERE PlanetID = ?", {race, pu, planet});
        for (auto& [c, v] : more) db().execute("UPDATE Planet SET " + c + " = ? WHERE PlanetID = ?", {v, planet});
    }
    double num(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toDoubleOr(-999); }
    std::string text(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toTextOr(""); }
    // Every row of the tables a month writes, as one text.
    std::string snapshot() {
        std::string out;
        for (const char* t : {"Game", "Race", "Planet", "ReportTurn", "RaceTech", "Message", "MaintenanceHistory", "EconomicTurns",
                              "TextLogEntry", "Fleet", "Relationship"}) {
            Recordset rs = db().openRecordset(std::string("SELECT * FROM ") + t, {}, RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i) out += rs.field(i).toTextOr("~") + "|";
                out += "\n";
            }
        }
        return out;
    }

    long long gameID = 0, race = 0;
    vt::test::BuiltSystem sys;
};

month::NoProgress quietProgress;

// The month's table with one step of a test's own.
std::vector<month::Phase> withStep(month::Phase extra) {
    std::vector<month::Phase> steps = monthSteps();
    steps.push_back(std::move(extra));
    return steps;
}

TEST_F(MonthTest, WithoutSpaceMasterRightsNothingRunsAndNoProgressShows) {
    setSpaceMasterMode(false);
    const std::string before = snapshot();
    bool shown = false;
    MonthResult r = EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& {  // no password typed
        shown = true;
        return quietProgress;
    });
    EXPECT_FALSE(r.ended);
    EXPECT_FALSE(shown);
    EXPECT_EQ(r.refusal, kNoSpaceMasterRights);
    // A player's access is not the referee's either.
    r = EndTurn(currentAccess(), [&]() -> month::ProgressSink& { return quietProgress; });
    EXPECT_EQ(r.refusal, kNoSpaceMasterRights);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game().nGameTurn, 4);
}

TEST_F(MonthTest, TheRightPasswordEndsTheMonthWithoutSwitchingSpaceMasterModeOn) {
    setSpaceMasterMode(false);
    setMasterPassword(text("SELECT SMPassword FROM Game WHERE GameID = ?", {gameID}));
    dlg.passwords = {"master"};
    MonthResult r = EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& { return quietProgress; });
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_EQ(game().nGameTurn, 5);
}

TEST_F(MonthTest, ACompleteRunMovesTheGameToTheNextMonthAtImpulseOne) {
    const long long second = build::race(db(), gameID).title("Kzin Pride").insert();
    db().execute("UPDATE Game SET CompareFleets = 'fleets met' WHERE GameID = ?", {gameID});
    MonthResult r = EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& { return quietProgress; });
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(num("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}), 5);
    EXPECT_EQ(num("SELECT GameImpulse FROM Game WHERE GameID = ?", {gameID}), 1);
    EXPECT_EQ(text("SELECT CompareFleets FROM Game WHERE GameID = ?", {gameID}), "");
    EXPECT_EQ(game().nGameTurn, 5);
    EXPECT_EQ(game().nGameImpulse, 1);
    for (long long rc : {race, second}) {
        EXPECT_NE(shownText(db(), TextLog::RaceHistory, rc).find("\r\nTURN 5\r\n"), std::string::npos);
        EXPECT_EQ(text("SELECT Notes FROM ReportTurn WHERE RaceID = ? AND GameTurn = 5", {rc}), "None");
    }
    EXPECT_EQ(text("SELECT RaceName FROM ReportTurn WHERE RaceID = ? AND GameTurn = 5", {second}), "Kzin Pride");
    EXPECT_EQ(num("SELECT COUNT(*) FROM ReportTurn"), 2);
    // Every step of the table ran, in order, the game's own update last.
    ASSERT_FALSE(r.times.empty());
    EXPECT_EQ(r.times.front().id, "turn.records");
    EXPECT_EQ(r.times.back().id, "turn.endOfMonth");
}

// "Calculating Bonus PTU" is a step of a month without growth only: in a growth month it is
// neither run nor shown, and the industry's start values are taken in either month.
TEST_F(MonthTest, BonusPTUIsShownAndRunOnlyInAMonthWithoutGrowth) {
    struct Recorder : month::ProgressSink {
        std::vector<std::string> captions;
        void announce(const std::string& caption, bool, int, int) override { captions.push_back(caption); }
        void line(const std::string&) override {}
    };
    for (bool growthMonth : {true, false}) {
        SCOPED_TRACE(growthMonth);
        // Growth every month, or never (growth off).
        db().execute("UPDATE Game SET GrowthFreq = 1, GrowthOff = ? WHERE GameID = ?", {growthMonth ? 0 : 1, game().nGameID});
        game().nGrowthFreq = 1;
        game().bGrowthOff = !growthMonth;
        Recorder progress;
        MonthResult r = EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& { return progress; });
        ASSERT_TRUE(r.ended);
        const auto ran = [&](const char* id) {
            return std::any_of(r.times.begin(), r.times.end(), [&](const month::PhaseTime& t) { return t.id == id; });
        };
        EXPECT_EQ(ran("turn.bonusPTU"), !growthMonth);
        EXPECT_TRUE(ran("turn.startIU"));
        const bool shown = std::find(progress.captions.begin(), progress.captions.end(), "Calculating Bonus PTU") != progress.captions.end();
        EXPECT_EQ(shown, !growthMonth);
        // The step without a text of its own announces nothing.
        EXPECT_EQ(std::count(progress.captions.begin(), progress.captions.end(), ""), 0);
    }
}

// A step whose switch is off is not announced: no "Reloading magazines" without missile tracking.
TEST_F(MonthTest, MagazinesReloadOnlyWithMissileTrackingAndAreAnnouncedOnlyThen) {
    struct Recorder : month::ProgressSink {
        std::vector<std::string> captions;
        void announce(const std::string& caption, bool, int, int) override { captions.push_back(caption); }
        void line(const std::string&) override {}
    };
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        // The month reads the game's switches again once it holds the lock: the stored row says.
        game().bMissileTracking = tracking;
        db().execute("UPDATE Game SET MissileTracking = ? WHERE GameID = ?", {tracking ? 1 : 0, game().nGameID});
        Recorder progress;
        MonthResult r = EndTurn(askSpaceMasterAccess(), [&]() -> month::ProgressSink& { return progress; });
        ASSERT_TRUE(r.ended);
        const bool announced = std::find(progress.captions.begin(), progress.captions.end(), "Reloading magazines") != progress.captions.end();
        EXPECT_EQ(announced, tracking);
        const bool ran = std::any_of(r.times.begin(), r.times.end(), [](const month::PhaseTime& t) { return t.id == "supply.magazines"; });
        EXPECT_EQ(ran, tracking);
        // Every other step of the table ran, once each, in the table's order.
        std::vector<std::string> expected, done;
        for (const month::Phase& p : monthSteps())
            if (tracking || p.id != "supply.magazines") expected.push_back(p.id);
        for (const month::PhaseTime& t : r.times) done.push_back(t.id);
        EXPECT_EQ(done, expected);
        EXPECT_EQ(progress.captions.back(), "Updating game information");
    }
}

// The month as the game plays it: a step dropped, added, moved or renamed fails here.
TEST(MonthStepsTest, TheTableHoldsEveryStepOfTheMonthInItsOrder) {
    struct Row {
        const char* id;
        const char* caption;
        bool logged;
    };
    const std::vector<Row> expected = {
        {"turn.records", "Calculating Orbital Motion", true},
        {"freight.tasks", "Updating CFN Tasks", true},
        {"turn.growth", "Calculating Growth", true},
        {"turn.bonusPTU", "Calculating Bonus PTU", false},
        {"turn.startIU", "", false},
        {"turn.techResearch", "Calculating Tech System Research", true},
        {"turn.levelResearch", "Calculating Economic Level Research", true},
        {"turn.crews", "Updating crew grades", true},
        {"economy.battleFleetCost", "Calculating cost of battle fleet", true},
        {"turn.construction", "Updating construction", true},
        {"turn.childTasks", "Creating small craft and ordnance tasks", true},
        {"turn.yardCapacity", "Checking Shipyards for overcapacity", true},
        {"supply.magazines", "Reloading magazines", true},
        {"turn.relationships", "Updating political relationships", true},
        {"economy.startingBalance", "Calculating Starting Balance", true},
        {"economy.production", "Calculating Production", true},
        {"supply.networks", "Calculating Supply Networks", true},
        {"economy.cfnIncome", "Calculating CFN Income", true},
        {"economy.trade", "Calculating Trade Income", true},
        {"turn.upkeep", "Calculating Maintenance", true},
        {"races.surveyTransfers", "Transferring system survey information", true},
        {"economy.charts", "Recording Historical Data", true},
        {"messages.purge", "Deleting old messages", true},
        {"turn.endOfMonth", "Updating game information", true},
    };
    const std::vector<month::Phase>& steps = monthSteps();
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(steps[i].id, expected[i].id);
        EXPECT_EQ(steps[i].caption, expected[i].caption);
        EXPECT_EQ(steps[i].logged, expected[i].logged);
        EXPECT_TRUE(steps[i].run);
        // Only the magazines (missile tracking) and bonus PTU (a month without growth) wait.
        EXPECT_EQ(static_cast<bool>(steps[i].when), steps[i].id == "supply.magazines" || steps[i].id == "turn.bonusPTU");
        // The order column runs the table as written.
        if (i > 0) {
            EXPECT_LT(steps[i - 1].order, steps[i].order);
        }
    }
}

TEST_F(MonthTest, AFailingStepLeavesTheWholeMonthUndone) {
    const std::string before = snapshot();
    const std::vector<month::Phase> steps = withStep({"test.fails", "Failing on purpose", 500, true,
                          [](month::BatchContext&) { throw VtError(err::Internal, kProgramSource, "disk on fire"); }});
    MonthResult r = runMonth(quietProgress, steps);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game().nGameTurn, 4);
    EXPECT_TRUE(dlg.sawText("Failing on purpose"));
}

// The month's statements skip undoing their own rows when they fail (the whole month is undone
// instead): a statement failing halfway leaves its first rows until the month is rolled back.
TEST_F(MonthTest, AStatementFailingHalfwayStillLeavesTheWholeMonthUndone) {
    const std::string before = snapshot();
    const long long first = sys.planets[0], second = sys.planets[1];
    bool halfDone = false;
    const std::vector<month::Phase> steps = withStep({"test.failsHalfway", "Failing halfway", 500, true, [&](month::BatchContext&) {
                              try {
                                  db().execute("UPDATE Planet SET Population = CASE WHEN PlanetID = ? THEN NULL ELSE 77 END"
                                               " WHERE PlanetID IN (?, ?)",
                                               {second, first, second});
                              } catch (const VtError&) {
                                  halfDone = num("SELECT Population FROM Planet WHERE PlanetID = ?", {first}) == 77;
                                  throw;
                              }
                          }});
    MonthResult r = runMonth(quietProgress, steps);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(halfDone);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game().nGameTurn, 4);
    EXPECT_TRUE(dlg.sawText("Failing halfway"));
    // Outside the month a failing statement undoes itself again.
    EXPECT_FALSE(db().orFail());
    EXPECT_THROW(db().execute("UPDATE Planet SET Population = CASE WHEN PlanetID = ? THEN NULL ELSE 77 END WHERE PlanetID IN (?, ?)",
                              {second, first, second}),
                 VtError);
    EXPECT_NE(num("SELECT Population FROM Planet WHERE PlanetID = ?", {first}), 77);
}

TEST_F(MonthTest, AStepThatAsksAQuestionFailsTheRun) {
    const std::vector<month::Phase> steps = withStep({"test.asks", "Asking", 500, true, [](month::BatchContext& c) { c.dialogs.yesNo("Really?"); }});
    MonthResult r = runMonth(quietProgress, steps);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(dlg.sawText("asked the user: Really?"));
}

// What the steps tell is kept and reported once the month is saved, for the window to show.
TEST_F(MonthTest, WhatTheStepsTellIsReportedAfterTheMonth) {
    const std::vector<month::Phase> steps = withStep({"test.tells", "Telling", 500, true, [](month::BatchContext& c) {
                                                          c.dialogs.message("First note");
                                                          c.dialogs.message("Second note");
                                                      }});
    MonthResult r = runMonth(quietProgress, steps);
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(dlg.sawText("First note"));
    EXPECT_EQ(monthReport(r), "The month's steps reported:\nFirst note\nSecond note");
    r.ended = false;  // a month not saved reports nothing
    EXPECT_EQ(monthReport(r), "");
}

// Another copy of the program (a second connection to the file) holding the month's lock.
Database* otherCopysMonth = nullptr;

TEST_F(MonthTest, AMonthAnotherCopyEndedMeanwhileIsRefusedAndChangesNothing) {
    std::shared_ptr<Database> mine = ctx().game;
    std::shared_ptr<Database> other = Database::open(mine->path(), ctx().settings.databasePassword);
    // The other copy ends month 4 with every step while this one still shows month 4.
    ctx().game = other;
    ASSERT_TRUE(runMonth(quietProgress).ended);
    ctx().game = mine;
    game().nGameTurn = 4;
    game().nGameImpulse = 3;
    const std::string before = snapshot();
    dlg.clear();
    MonthResult r = runMonth(quietProgress);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(snapshot(), before) << "a month ran on a turn another copy had ended";
    EXPECT_EQ(r.refusal, month::endedElsewhere(4, 5));
    EXPECT_EQ(game().nGameTurn, 5);

    // Next Turn reads the game again before its questions: the same refusal, nothing asked.
    game().nGameTurn = 4;
    dlg.clear();
    EXPECT_FALSE(confirmEndTurn());
    EXPECT_TRUE(dlg.sawText(month::endedElsewhere(4, 5)));
    EXPECT_EQ(game().nGameTurn, 5);
    EXPECT_EQ(game().nGameImpulse, 1);

    // The program open while the other copy's month holds the lock: this month waits for it, then
    // reads the month the other stored and refuses.
    other->begin(Database::Begin::Immediate);
    other->execute("UPDATE Game SET GameTurn = GameTurn + 1, GameImpulse = 1 WHERE GameID = ?", {gameID});
    otherCopysMonth = other.get();
    Database::setWaitNotice([](const std::string&) {
        if (otherCopysMonth && otherCopysMonth->transactionDepth() > 0) otherCopysMonth->commit();
    });
    dlg.clear();
    r = runMonth(quietProgress);
    Database::setWaitNotice(nullptr);
    otherCopysMonth = nullptr;
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.refusal, month::endedElsewhere(5, 6));
    EXPECT_EQ(num("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}), 6);

    // Shown the game as it is, the next month runs whole.
    r = runMonth(quietProgress);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(num("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}), 7);
    EXPECT_NE(shownText(db(), TextLog::RaceHistory, race).find("\r\nTURN 7\r\n"), std::string::npos);
}

TEST_F(MonthTest, TheLastTurnNumberIsNeverPassed) {
    game().nGameTurn = kMaxTurn;
    MonthResult r = runMonth(quietProgress);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(game().nGameTurn, kMaxTurn);
    EXPECT_EQ(r.refusal, kLastTurn);
}

TEST_F(MonthTest, OrbitsMoveByTheirPeriods) {
    db().execute("UPDATE Planet SET Distance = 12, Radian = 12 WHERE PlanetID = ?", {sys.planets[0]});
    db().execute("UPDATE Planet SET Distance = 13, Radian = 11 WHERE PlanetID = ?", {sys.planets[1]});
    game().nGameTurn = 3;  // a period of 2 does not divide 3
    OrbitalMotion();
    EXPECT_EQ(num("SELECT Radian FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 1);
    EXPECT_EQ(num("SELECT Radian FROM Planet WHERE PlanetID = ?", {sys.planets[1]}), 11);
    game().nGameTurn = 4;
    OrbitalMotion();
    EXPECT_EQ(num("SELECT Radian FROM Planet WHERE PlanetID = ?", {sys.planets[1]}), 12);
}

struct GrowthCase {
    const char* name;
    int planet;  // 0 the benign T world, 1 the ST world (hostile to a T-only race)
    double population;
    int techLevel;
    int occupier;
    double grown, growthPTU, bonusPTU;
};

TEST_F(MonthTest, PlanetGrowthFollowsTheWorkedExamples) {
    const GrowthCase cases[] = {
        {"band at 401", 0, 400, 1, 0, 408.9, 0, 10},
        {"exactly 401 steps down", 0, 401, 1, 0, 405.6, 0, 10},
        {"below the band", 0, 360.9, 1, 0, 376.1, 0, 10},
        {"core world capped", 0, 3200, 1, 0, 3200, 0, 100},
        {"tech level -2 cut to 400", 0, 500, -2, 0, 400, 0, 10},
        {"occupied grows at half the rate", 0, 100, 1, 1, 102.1, 0, 3},
        {"hostile world capped with excess", 1, 149, 1, 0, 150, 5.3, 3},
        // Past the whole tenths a rounding counts, brought down to the maximum all the same.
        {"far past its maximum", 0, 3e8, 1, 0, 3200, 0, 100},
        {"near single precision's end", 0, 3e38, 1, 0, 3200, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("UPDATE Race SET TechLevel = ? WHERE RaceID = ?", {c.techLevel, race});
        db().execute("UPDATE Planet SET RaceID = 0, Population = 0, GrowthPTU = 0, BonusPTU = 0, OccupyingRaceID = 0");
        populate(sys.planets[c.planet], c.population, {{"OccupyingRaceID", c.occupier}});
        PopulationGrowth();
        EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[c.planet]}), c.grown, 1e-3);
        EXPECT_NEAR(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {sys.planets[c.planet]}), c.growthPTU, 1e-3);
        EXPECT_NEAR(num("SELECT BonusPTU FROM Planet WHERE PlanetID = ?", {sys.planets[c.planet]}), c.bonusPTU, 1e-3);
    }
}

// Rates Save Game takes, up to the factor a single holds (99,999,900 % is a factor of a million):
// the growth month ends with every world at its maximum, none past it and none stopped.
TEST_F(MonthTest, TheLargestGrowthRatesEndTheGrowthAtEachWorldsMaximum) {
    for (const float factor : {1e6f, 3.4e38f}) {
        SCOPED_TRACE(factor);
        game().nHighGrowth = game().nMediumGrowth = game().nLowGrowth = factor;
        db().execute("UPDATE Planet SET RaceID = 0, Population = 0, GrowthPTU = 0, BonusPTU = 0");
        populate(sys.planets[0], 3200);
        populate(sys.planets[1], 149);
        EXPECT_NO_THROW(PopulationGrowth());
        EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 3200, 1e-3);
        EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[1]}), 150, 1e-3);
    }
}

// A moon of a type without a maximum grows to an O1 moon's and is told once the pass is over,
// one note per moon; proper moons tell nothing.
TEST_F(MonthTest, MoonsOfAnUnknownTypeGrowAsO1MoonsAndAreTold) {
    for (const char* type : {"O2", "X", "Q"})
        insert("Moon", {{"PlanetID", sys.planets[0]}, {"Name", type}, {"Type", type}, {"RaceID", race}, {"Population", 16}});
    EXPECT_EQ(PopulationGrowth(), (std::vector<std::string>{kIncorrectMoonType, kIncorrectMoonType}));
    EXPECT_NEAR(num("SELECT Population FROM Moon WHERE Type = 'X'"), 16, 1e-9);
    EXPECT_NEAR(num("SELECT Population FROM Moon WHERE Type = 'O2'"), 16.4, 1e-3);
    EXPECT_TRUE(dlg.shown.empty());
    db().execute("DELETE FROM Moon WHERE Type <> 'O2'");
    EXPECT_TRUE(PopulationGrowth().empty());
}

TEST_F(MonthTest, GrowthMonthsFollowTheFrequencyAndZeroMeansNever) {
    game().nGrowthFreq = 3;
    game().nGameTurn = 5;
    EXPECT_TRUE(isGrowthMonth());
    game().nGameTurn = 3;
    EXPECT_FALSE(isGrowthMonth());
    game().nGrowthFreq = 0;
    game().nGameTurn = 5;
    EXPECT_FALSE(isGrowthMonth());
    game().nGrowthFreq = 1;
    game().bGrowthOff = true;
    EXPECT_FALSE(isGrowthMonth());
}

TEST_F(MonthTest, MachineRacesGrowOnlyAsTheirSwitchesAllowAndTotalTheirGrowth) {
    db().execute("UPDATE Race SET GovTypeID = 28 WHERE RaceID = ?", {race});
    populate(sys.planets[0], 100, {{"GrowthPTU", 7}, {"BonusPTU", 3}});
    PopulationGrowth();  // no MachineRaces row: no growth
    EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 100, 1e-9);
    EXPECT_NEAR(num("SELECT GrowthPTU FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 7, 1e-9);
    insert("MachineRaces", {{"MachineRaceID", race}, {"GameID", gameID}, {"HabGrowth", 2}});
    PopulationGrowth();  // manual check without the slot's flag
    EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 100, 1e-9);
    db().execute("UPDATE Planet SET MRGrowth1 = 1 WHERE PlanetID = ?", {sys.planets[0]});
    PopulationGrowth();  // 100 x (1 + 0.042 x 0.5)
    EXPECT_NEAR(num("SELECT Population FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 102.1, 1e-3);
    EXPECT_EQ(num("SELECT GrowthPTU + BonusPTU FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 0);
    EXPECT_NEAR(num("SELECT TotalGrowth FROM MachineRaces"), 2.1, 1e-3);
    ClearMachineRaceTotals();
    EXPECT_EQ(num("SELECT TotalGrowth FROM MachineRaces"), 0);
}

// Each body type reads its own switch: only the one set to 0 (always) allows growth.
TEST_F(MonthTest, MachineRaceGrowthReadsTheSwitchOfTheBodyType) {
    insert("MachineRaces", {{"MachineRaceID", race}, {"GameID", gameID}, {"HabGrowth", 1}, {"HostileGrowth", 1},
                            {"O2MoonsGrowth", 1}, {"O1MoonsGrowth", 1}, {"AstGrowth", 1}});
    struct Case {
        const char* column;
        int mode;
        const char* body;
    };
    const Case cases[] = {{"HabGrowth", 1, "T"},        {"HostileGrowth", 0, "T"},  {"HostileGrowth", 1, "ST"},
                          {"HabGrowth", 0, "ST"},       {"O2MoonsGrowth", 0, "O2(T)"}, {"O1MoonsGrowth", 0, "O1"},
                          {"AstGrowth", 0, "Ast"}};
    const int savedMode = habitability().nHIMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.body);
        habitability().nHIMode = c.mode;
        db().execute(std::string("UPDATE MachineRaces SET ") + c.column + " = 0");
        EXPECT_TRUE(MachineRaceGrowthAllowed(RaceId(race), c.body, 0));
        db().execute(std::string("UPDATE MachineRaces SET ") + c.column + " = 2");
        EXPECT_FALSE(MachineRaceGrowthAllowed(RaceId(race), c.body, 0));
        EXPECT_TRUE(MachineRaceGrowthAllowed(RaceId(race), c.body, 1));
        db().execute(std::string("UPDATE MachineRaces SET ") + c.column + " = 1");
        EXPECT_FALSE(MachineRaceGrowthAllowed(RaceId(race), c.body, 1));
    }
    EXPECT_FALSE(MachineRaceGrowthAllowed(RaceId(race), "GG", 1));
    habitability().nHIMode = savedMode;
}

TEST_F(MonthTest, BonusMonthsSetTheLevelBonusAndStartIndustryFollowsIndustry) {
    populate(sys.planets[0], 3200, {{"IU", 40}, {"StartIU", 12}});
    populate(sys.planets[1], 3199.5, {{"BonusPTU", 77}});
    SetBonusPTU();
    SetStartIU();
    EXPECT_EQ(num("SELECT BonusPTU FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 100);
    EXPECT_EQ(num("SELECT BonusPTU FROM Planet WHERE PlanetID = ?", {sys.planets[1]}), 40);
    EXPECT_EQ(num("SELECT StartIU FROM Planet WHERE PlanetID = ?", {sys.planets[0]}), 40);
}

TEST_F(MonthTest, ResearchCompletesWithTheChiefScientistsLetterAndDevelopsOnce) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 5}});
    // Tech system 1 completes; tech systems whose only prerequisite it is develop, once.
    const long long row = insert("RaceTech", {{"RaceID", race}, {"TechID", 1}, {"Researching", 1}, {"Points", 15}, {"Type", 1}});
    dice::script({10});
    TechSystemResearch();
    EXPECT_EQ(num("SELECT Researching FROM RaceTech WHERE RaceTechID = ?", {row}), 2);
    EXPECT_EQ(num("SELECT Points FROM RaceTech WHERE RaceTechID = ?", {row}), 25);
    const std::string name = text("SELECT Name FROM TechSystem WHERE TechSystemID = 1");
    EXPECT_EQ(text("SELECT MessageText FROM Message WHERE RaceID = ? AND Subject = ?", {race, kNewTechSubject}),
              "Sir,\r\n\r\nOur scientists have completed research into " + name + ". \r\n\r\nRespectfully, \r\nChief Scientist");
    EXPECT_EQ(text("SELECT Author || '/' || MessageTypeID || '/' || Time || '/' || ArrivalTurn FROM Message WHERE RaceID = ? LIMIT 1", {race}),
              "Chief Scientist/6/Turn 5/5");
    EXPECT_EQ(text("SELECT substr(TechAdvance, 1, length(?) + 2) FROM ReportTurn WHERE RaceID = ? AND GameTurn = 5", {name, race}),
              name + "\r\n");
    const long long rowsAfter = db().scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ?", {race}).toLongOr(0);
    const long long letters = db().scalar("SELECT COUNT(*) FROM Message WHERE RaceID = ?", {race}).toLongOr(0);
    // Next month it is known, with nothing told; and it is never gained again.
    TechSystemResearch();
    EXPECT_EQ(num("SELECT Researching FROM RaceTech WHERE RaceTechID = ?", {row}), 0);
    EXPECT_EQ(num("SELECT Points FROM RaceTech WHERE RaceTechID = ?", {row}), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Message WHERE RaceID = ?", {race}).toLongOr(0), letters);
    // A second completion of the same prerequisite adds no duplicate developed rows.
    db().execute("UPDATE RaceTech SET Researching = 1, Points = 24 WHERE RaceTechID = ?", {row});
    dice::script({5});
    TechSystemResearch();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? AND TechID <> 1", {race}).toLongOr(0), rowsAfter - 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? GROUP BY TechID ORDER BY COUNT(*) DESC LIMIT 1", {race}).toLongOr(0), 1);
}

TEST_F(MonthTest, ResearchCompleteBeforeItsRollIsKnownUntoldAndAGainedRowBelowTheMarkRollsAgain) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 5}});
    struct Case {
        int researching;
        double points;
        std::vector<int> roll;
        int researchingAfter;
        double pointsAfter;
        bool told;
    } cases[] = {
        {1, 30, {}, 0, 0, false},   // entered by hand in the research window
        {3, 25, {}, 0, 0, false},
        {2, 25, {}, 0, 0, false},   // gained last month
        {2, 20, {5}, 2, 25, true},  // lowered by hand: rolled and gained again
        {2, 10, {5}, 2, 15, false},
    };
    for (const Case& c : cases) {
        db().execute("DELETE FROM RaceTech WHERE TechID = 1");
        db().execute("DELETE FROM Message");
        const long long row =
            insert("RaceTech", {{"RaceID", race}, {"TechID", 1}, {"Researching", c.researching}, {"Points", c.points}, {"Type", 1}});
        dice::clearScript();
        for (int f : c.roll) dice::script({f});
        TechSystemResearch();
        SCOPED_TRACE(std::to_string(c.researching) + " at " + std::to_string(c.points));
        EXPECT_EQ(dice::scriptedLeft(), 0u);
        EXPECT_EQ(num("SELECT Researching FROM RaceTech WHERE RaceTechID = ?", {row}), c.researchingAfter);
        EXPECT_DOUBLE_EQ(db().scalar("SELECT Points FROM RaceTech WHERE RaceTechID = ?", {row}).toDouble(), c.pointsAfter);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Message WHERE RaceID = ? AND Subject = ?", {race, kNewTechSubject}).toLongOr(0),
                  c.told ? 1 : 0);
    }
}

TEST_F(MonthTest, AnEconomicLevelIsReachedAndSettledTheMonthAfter) {
    insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 5}});
    db().execute("UPDATE Race SET ResearchStatus = 2, ResearchType = 1, ResearchPoints = 40 WHERE RaceID = ?", {race});
    dice::script({4});
    EconomicLevelResearch();
    EXPECT_EQ(num("SELECT TechLevel FROM Race WHERE RaceID = ?", {race}), 2);
    EXPECT_EQ(num("SELECT ResearchStatus * 100 + ResearchPoints FROM Race WHERE RaceID = ?", {race}), 300);
    EXPECT_EQ(text("SELECT TechAdvance FROM ReportTurn WHERE RaceID = ? AND GameTurn = 5", {race}), "Economic Level increased to HT2\r\n");
    EXPECT_TRUE(text("SELECT MessageText FROM Message WHERE Subject = ?", {kNewLevelSubject}).find("increased to HT2. This will") !=
                std::string::npos);
    EconomicLevelResearch();
    EXPECT_EQ(num("SELECT ResearchStatus FROM Race WHERE RaceID = ?", {race}), 0);
}

TEST_F(MonthTest, RelationshipsAgeByOneMonth) {
    const long long other = build::race(db(), gameID).title("Other").insert();
    insert("Relationship", {{"RaceOneID", race}, {"RaceTwoID", other}, {"GameID", gameID}, {"ContactThisMonth", 1}, {"MonthsInContact", 2},
                            {"TemporaryRCMod", 5}, {"SocialBlunder", 1}, {"OfferMade", 1}, {"Irritation", 0}, {"OfferAccepted", 2}});
    insert("Relationship", {{"RaceOneID", other}, {"RaceTwoID", race}, {"GameID", gameID}, {"TemporaryRCMod", 1}, {"MonthsInContact", 4}});
    UpdateRelationships();
    EXPECT_EQ(text("SELECT MonthsInContact || ContactThisMonth || TemporaryRCMod || SocialBlunder || OfferMade || OfferAccepted FROM Relationship"
                   " WHERE RaceOneID = ?", {race}),
              "305001");
    EXPECT_EQ(text("SELECT MonthsInContact || TemporaryRCMod FROM Relationship WHERE RaceOneID = ?", {other}), "00");
}

class UpkeepTest : public MonthTest {
protected:
    void SetUp() override {
        MonthTest::SetUp();
        const long long design = build::design(db(), race).insert();
        shipClass = build::shipClass(db(), design).name("Frigate").insert();
        db().execute("UPDATE ShipClass SET MaintenanceCost = 10 WHERE ShipClassID = ?", {shipClass});
    }
    long long fleet(const std::string& name, int readiness, int ships, std::vector<std::pair<std::string, Variant>> more = {}) {
        const long long f = build::fleet(db(), race).name(name).at(sys.id).ships(ships, shipClass).insert().id;
        db().execute("UPDATE Fleet SET ReadinessID = ? WHERE FleetID = ?", {readiness, f});
        for (auto& [c, v] : more) db().execute("UPDATE Fleet SET " + c + " = ? WHERE FleetID = ?", {v, f});
        return f;
    }
    std::vector<std::string> historyRows() {
        std::vector<std::string> out;
        for (Recordset rs = db().openRecordset("SELECT Description, Maintenance FROM MaintenanceHistory WHERE GameTurn = 5 ORDER BY rowid", {},
                                               RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out.push_back(rs.field(0).toTextOr("") + "=" + shortestText(static_cast<float>(rs.field(1).toDoubleOr(0))));
        return out;
    }
    long long shipClass = 0;
};

TEST_F(UpkeepTest, MaintenanceChargesFleetsAndOutOfSupplyFleetsLiveOnTheirStore) {
    db().execute("UPDATE Race SET MissileFund = 100, FighterFund = 20 WHERE RaceID = ?", {race});
    fleet("Home Fleet", 3, 2);
    const long long cut = fleet("Cut Off", 7, 8, {{"OBMaint", 30}});
    UpdateTurnMaintenance();
    EXPECT_EQ(historyRows(), (std::vector<std::string>{"Home Fleet=20", "CFN Government Pool=0", "Missile Fund=15", "Fighter Fund=3"}));
    EXPECT_NEAR(num("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?", {race}), 38, 1e-9);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, cut),
              "Turn 5:  Fleet used remaining inherent maintenance to supply 37% of maintenance requirement\r\n");
    EXPECT_NEAR(num("SELECT OutOfSupply FROM Fleet WHERE FleetID = ?", {cut}), 0.63, 1e-6);
    EXPECT_EQ(num("SELECT OBMaint FROM Fleet WHERE FleetID = ?", {cut}), 0);
    db().execute("DELETE FROM MaintenanceHistory");
    UpdateTurnMaintenance();
    EXPECT_NE(shownText(db(), TextLog::FleetHistory, cut).find("Turn 5:  No maintenance paid. Out of Supply for 1.63 turns.\r\n"),
              std::string::npos);
}

TEST_F(UpkeepTest, SupplyShortByHalfReportsFiftyPercent) {
    const long long f = fleet("Picket", 3, 3);  // requirement 30
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = 10 WHERE RaceID = ? AND SystemID = ?", {race, sys.id});
    if (db().scalar("SELECT COUNT(*) FROM RaceSysSurvey WHERE RaceID = ?", {race}).toLongOr(0) == 0)
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys.id}, {"SupplyStatus", 10}, {"ControlRaceID", race}});
    db().execute("UPDATE Ship SET OBSupplies = 5 WHERE ShipID = (SELECT MIN(ShipID) FROM Ship WHERE FleetID = ?)", {f});
    for (int i = 0; i < 200; ++i) dice::script({1000});
    UpdateTurnSupply();
    dice::clearScript();
    EXPECT_EQ(historyRows().front(), "Picket=10");
    EXPECT_NEAR(num("SELECT SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys.id}), 10, 1e-9);
    EXPECT_NEAR(num("SELECT MAX(NoMaintTurns) FROM Ship WHERE FleetID = ?", {f}), 0.5, 1e-6);
    const std::string letter = text("SELECT MessageText FROM Message WHERE Subject = 'Picket Maintenance Report'");
    EXPECT_EQ(letter.substr(0, letter.find("Respectfully")),
              "Sir,\r\n\r\nPicket has received only 50% of its normal supply requirements\r\n\r\n");
}

// Fleets short of supply in one system draw on the supplies carried there one after another: the
// second finds only what the first left.
TEST_F(UpkeepTest, FleetsShortInOneSystemShareTheSuppliesCarriedThere) {
    const long long first = fleet("First", 3, 3), second = fleet("Second", 3, 3);  // requirement 30 each
    if (db().scalar("SELECT COUNT(*) FROM RaceSysSurvey WHERE RaceID = ?", {race}).toLongOr(0) == 0)
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys.id}, {"ControlRaceID", race}});
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = 0 WHERE RaceID = ? AND SystemID = ?", {race, sys.id});
    const long long carrier = db().scalar("SELECT MIN(ShipID) FROM Ship WHERE FleetID = ?", {first}).toLongLong();
    db().execute("UPDATE Ship SET OBSupplies = 40 WHERE ShipID = ?", {carrier});
    for (int i = 0; i < 200; ++i) dice::script({1000});
    UpdateTurnSupply();
    dice::clearScript();
    EXPECT_EQ(num("SELECT OBSupplies FROM Ship WHERE ShipID = ?", {carrier}), 0);
    EXPECT_EQ(num("SELECT MAX(NoMaintTurns) FROM Ship WHERE FleetID = ?", {first}), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Message WHERE Subject = 'First Maintenance Report'").toLongLong(), 0);
    const std::string letter = text("SELECT MessageText FROM Message WHERE Subject = 'Second Maintenance Report'");
    EXPECT_NE(letter.find("Second has received only 33% of its normal supply requirements"), std::string::npos) << letter;
    EXPECT_NEAR(num("SELECT MAX(NoMaintTurns) FROM Ship WHERE FleetID = ?", {second}), 2.0 / 3.0, 1e-6);
}

// A supplied fleet's ships, a destroyed one among them, are back at no months without maintenance;
// the next fleet, out of supply, adds the month to its live ships only.
TEST_F(UpkeepTest, SupplyClearsOrAddsMonthsWithoutMaintenanceFleetByFleet) {
    const long long home = fleet("Home", 3, 3);
    const long long cut = fleet("Cut Off", 7, 3);
    if (db().scalar("SELECT COUNT(*) FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys.id}).toLongOr(0) == 0)
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys.id}, {"ControlRaceID", race}});
    db().execute("UPDATE RaceSysSurvey SET SupplyStatus = 1000 WHERE RaceID = ? AND SystemID = ?", {race, sys.id});
    auto ships = [&](long long f) {
        std::vector<long long> out;
        for (Recordset rs = db().openRecordset("SELECT ShipID FROM Ship WHERE FleetID = ? ORDER BY ShipID", {f}, RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out.push_back(rs.field(0).toLongLong());
        return out;
    };
    const auto h = ships(home), c = ships(cut);
    const std::vector<std::pair<long long, std::string>> set = {{h[0], "NoMaintTurns = 2.5"}, {h[1], "NoMaintTurns = 1, Destroyed = 1"},
                                                                {c[0], "NoMaintTurns = 0.5"}, {c[1], "NoMaintTurns = 4, Destroyed = 1"}};
    for (const auto& [ship, columns] : set) db().execute("UPDATE Ship SET " + columns + " WHERE ShipID = ?", {ship});
    for (int i = 0; i < 200; ++i) dice::script({1000});
    UpdateTurnSupply();
    dice::clearScript();
    auto months = [&](long long ship) { return num("SELECT NoMaintTurns FROM Ship WHERE ShipID = ?", {ship}); };
    for (long long ship : h) EXPECT_EQ(months(ship), 0) << ship;
    EXPECT_NEAR(months(c[0]), 1.5, 1e-9);
    EXPECT_NEAR(months(c[1]), 4, 1e-9);
    EXPECT_NEAR(months(c[2]), 1, 1e-9);
}

// Damage from maintenance failures is costed as it happens: each ship that lost systems carries
// the repair cost of its damage and shows in Damaged Ships, with no window opened on it.
TEST_F(UpkeepTest, MaintenanceFailuresAreCostedAndListedAsDamaged) {
    const long long armour = insert("TechSystem", {{"Name", "Armour"}, {"Code", "A"}, {"Cost", 6.0}, {"Spaces", 1.0}});
    reloadRules();
    const long long design = build::design(db(), race).component(armour, 4).insert();
    const long long cls = build::shipClass(db(), design).name("Picket").set("DesignCode", "[2] AAAA [0]").insert();
    const long long grade = insert("CrewGrade", {{"CrewGrade", "Trained"}, {"SysFailureMod", 1.0}});
    const long long cut = build::fleet(db(), race).name("Cut Off").at(sys.id).ships(2, cls).insert().id;
    db().execute("UPDATE Fleet SET ReadinessID = 7 WHERE FleetID = ?", {cut});
    db().execute("UPDATE Ship SET CrewGradeID = ? WHERE FleetID = ?", {grade, cut});
    if (db().scalar("SELECT COUNT(*) FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys.id}).toLongOr(0) == 0)
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys.id}, {"ControlRaceID", race}, {"Name", "Sol"}});
    for (int i = 0; i < 200; ++i) dice::script({1});  // every system fails
    UpdateTurnSupply();
    dice::clearScript();
    const auto listed = damage::damagedShips(currentAccess(), RaceId(static_cast<int32_t>(race)));
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& row : listed) {
        const ShipId ship = row.shipID;
        // A third of four armour systems at 6 MCr and their four hull spaces at the hull's 1 MCr,
        // as the unit window shows it.
        EXPECT_DOUBLE_EQ(num("SELECT RepairCost FROM Ship WHERE ShipID = ?", {ship}), 9.33);
        EXPECT_DOUBLE_EQ(damage::repairFigures(ship, ShipDesignId(static_cast<int32_t>(design))).cost, 9.33);
        EXPECT_EQ(row.cost, "9.33");
        EXPECT_DOUBLE_EQ(num("SELECT DamagedHull FROM Ship WHERE ShipID = ?", {ship}), 4);
    }
}

}  // namespace

}  // namespace vt::turn::test
