// Automatic surveys during an impulse: warp point stages with their charting, body surveys,
// the completion records, and when a survey fleet stays or moves on.
#include "core/action.h"
#include "core/currentgame.h"
#include "fleets/impulse.h"
#include "fleets/movement_fixture.h"
#include "supply/craft.h"
#include "core/textlog.h"
#include "support/currentgame.h"

namespace vt::fleets {
namespace {

using test::MoveTest;
namespace build = test::build;

class Surveys : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        auto s = build::system(db(), gameID).number(1).surveyedBy(race, "Sol").warpPoint(10, {{"WarpPointType", 3}})
                     .warpPoint(20, {{"WarpPointType", 7}}).warpPoint(30, {{"WarpPointType", 12}}).insert();
        home = s.id;
        for (long long wp : s.warpPoints) insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", wp}});
        wps = s.warpPoints;
        next = system(2, "Alpha");
        insert("ReportTurn", {{"GameID", gameID}, {"RaceID", race}, {"GameTurn", 3}});
    }
    // One due impulse after another (speed 6 moves in each).
    void impulse() {
        ASSERT_TRUE(runAction("t", [&] { played = playImpulse(); }));
    }
    ImpulseResult played;
    void plan(long long sys, int kind) { insert("SystemSurvey", {{"RaceID", race}, {"SystemID", sys}, {"SurveyID", kind}}); }
    long points(const char* column, long long sys) {
        return count(std::string("SELECT ") + column + " FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys});
    }
    void setPoints(const char* column, long long sys, long value) {
        db().execute(std::string("UPDATE RaceSysSurvey SET ") + column + " = ? WHERE RaceID = ? AND SystemID = ?", {value, race, sys});
    }
    long plans() { return count("SELECT count(*) FROM SystemSurvey"); }
    std::vector<std::string> subjects() {
        std::vector<std::string> out;
        auto rs = db().openRecordset("SELECT Subject FROM Message WHERE MessageTypeID = 7 ORDER BY MessageID");
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs.field(0).toText());
        return out;
    }
    // A survey fleet with pools 442: u5, 443: u2, 24: u1 and `craft` small craft.
    long long surveyFleet(const test::Columns& switches, int u5, int u2, int u1, int craft = 0) {
        auto f = build::fleet(db(), race).name("Survey").at(home).set("Speed", 6).set("ShowFleet", 3).set(switches);
        if (u5) f.ship(surveyClass(442, u5));
        if (u2) f.ships(u2, surveyClass(443));
        if (u1) f.ships(u1, surveyClass(24));
        if (craft) f.ship(surveyClass(0), "Carrier");
        const long long id = f.insert().id;
        if (craft) {
            const long ship = count("SELECT ShipID FROM Ship WHERE FleetID = ? AND ShipName = 'Carrier'", {id});
            const long expend = count("SELECT min(ExpendID) FROM Expendables WHERE Type = 1");
            insert("ShipSC", {{"ShipID", ship}, {"ExpendID", expend}, {"Number", craft / 2}});
        }
        return id;
    }
    long long home = 0, next = 0;
    std::vector<long long> wps;
};

TEST_F(Surveys, RoughStageFromZeroReaches95Then190Then200AndChartsKeepingSpareUnits) {
    const long long f = surveyFleet({{"AutoSurveyWP", 1}, {"ArrivalMessage", 1}}, 10, 20, 5);
    path(f, {next});
    plan(home, 1);
    impulse();
    EXPECT_EQ(points("RoughPoints", home), 95);
    EXPECT_EQ(at(f), home) << "it stays while its planned survey is open";
    impulse();
    EXPECT_EQ(points("RoughPoints", home), 190);
    EXPECT_EQ(count("SELECT count(*) FROM RaceWPSurvey WHERE Charted = 1"), 0);
    impulse();
    EXPECT_EQ(points("RoughPoints", home), 200);
    // The 442 pool paid 2 of its 10 units; the 8 left and the untouched 443 and 24 pools go on to
    // the detailed stage: 40 + 40 + 5.
    EXPECT_EQ(points("DetailedPoints", home), 85);
    EXPECT_EQ(count("SELECT Charted FROM RaceWPSurvey WHERE WarpPointID = ?", {wps[0]}), 1);
    EXPECT_EQ(count("SELECT Charted FROM RaceWPSurvey WHERE WarpPointID = ?", {wps[1]}), 0);
    EXPECT_EQ(subjects(), std::vector<std::string>{"Rough Survey Complete"});
    EXPECT_EQ(text("SELECT MessageText FROM Message WHERE MessageTypeID = 7"),
              "Sir,\r\n\r\nSurvey has completed a rough survey of the Sol system.\r\n\r\nRespectfully, \r\nC.O. Survey");
    EXPECT_EQ(shownText(db(), TextLog::ReportSurvey, race, currentGameTurn()), "Rough Survey of Sol\r\n");
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Impulse 3 Survey task completed: Rough Survey of Sol\r\n");
    EXPECT_EQ(count("SELECT LastSaved FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, home}), 3);
    EXPECT_EQ(plans(), 1);
    // The detailed stage completes (type 12 is never charted), the row goes, and the fleet moves on
    // only in its next step.
    impulse();
    EXPECT_EQ(points("DetailedPoints", home), 180);
    impulse();
    EXPECT_EQ(points("DetailedPoints", home), 200);
    EXPECT_EQ(count("SELECT Charted FROM RaceWPSurvey WHERE WarpPointID = ?", {wps[1]}), 1);
    EXPECT_EQ(count("SELECT Charted FROM RaceWPSurvey WHERE WarpPointID = ?", {wps[2]}), 0);
    EXPECT_EQ(plans(), 0);
    EXPECT_EQ(at(f), home);
    EXPECT_EQ(count("SELECT count(*) FROM Message WHERE MessageTypeID = 2"), 0);
    impulse();
    EXPECT_EQ(at(f), next);
    EXPECT_EQ(count("SELECT count(*) FROM Message WHERE MessageTypeID = 2"), 1) << "its notice at the end of its path";
}

TEST_F(Surveys, BodySurveysSpendSmallCraftThenPools) {
    // 45 points and 12 small-craft points complete the first survey; 7 go on to the next row.
    const long long f = surveyFleet({{"AutoSurveyHab", 1}, {"AutoSurveyNonHab", 1}}, 0, 0, 0, 12);
    setPoints("HWPoints", home, 45);
    plan(home, 2);
    plan(home, 4);
    impulse();
    EXPECT_EQ(points("HWPoints", home), 50);
    EXPECT_EQ(points("NHWPoints", home), 7);
    EXPECT_EQ(plans(), 1);
    EXPECT_EQ(subjects(), std::vector<std::string>{"System Body Survey Complete"});
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race),
              "Impulse 1 Survey task completed: Habitable Worlds Survey (Primary) in Sol\r\n");
    EXPECT_NE(text("SELECT MessageText FROM Message").find("Survey has completed a habitable world survey for the primary star of the Sol system."),
              std::string::npos);
    EXPECT_EQ(at(f), home);
}

// The survey spends the small craft the fleet window counts for the fleet: one count, craft
// aboard a ship marked destroyed included.
TEST_F(Surveys, SmallCraftPointsAreTheFleetWindowsCount) {
    const long long f = surveyFleet({{"AutoSurveyHab", 1}}, 0, 0, 0, 12);
    db().execute("UPDATE Ship SET Destroyed = 1 WHERE FleetID = ?", {f});
    ASSERT_EQ(supply::CalculateTotalSmallCraft(FleetId(f)).total, 6);
    setPoints("HWPoints", home, 40);
    plan(home, 2);
    impulse();
    EXPECT_EQ(points("HWPoints", home), 50);
    EXPECT_EQ(plans(), 0);
}

TEST_F(Surveys, BodyPointsRunOutAndTheLoopEnds) {
    // 4 small-craft points, 24 pool 5, 442 pool 3: 4 + 5 + 6 = 15; the asteroid row after it waits.
    surveyFleet({{"AutoSurveyNonHab", 1}, {"AutoSurveyAst", 1}}, 3, 0, 5, 4);
    plan(home, 5);
    plan(home, 6);
    setPoints("AstPoints", home, 50);
    impulse();
    EXPECT_EQ(points("CNHWPoints", home), 15);
    EXPECT_EQ(plans(), 2);
    EXPECT_TRUE(subjects().empty());
}

TEST_F(Surveys, ACompletedPlanRowIsReportedOnceAndAsteroidHistoryHasNoImpulse) {
    surveyFleet({{"AutoSurveyAst", 1}}, 0, 0, 5);
    setPoints("AstPoints", home, 50);
    plan(home, 6);  // completed before: goes without a report
    plan(home, 7);
    setPoints("CAstPoints", home, 46);
    impulse();
    EXPECT_EQ(plans(), 0);
    EXPECT_EQ(subjects(), std::vector<std::string>{"Asteroid Survey Complete"});
    EXPECT_EQ(shownText(db(), TextLog::RaceHistory, race), "Impulse 1 Survey task completed: Asteroid Survey (Companion) in Sol\r\n");
    // Kind 6 writes its history line without the impulse.
    setPoints("AstPoints", home, 48);
    plan(home, 6);
    impulse();
    EXPECT_NE(shownText(db(), TextLog::RaceHistory, race).find("\r\nSurvey task completed: Asteroid Survey (Primary) in Sol\r\n"),
              std::string::npos);
}

TEST_F(Surveys, AFleetThatCannotSurveyMovesOnAndArrivalSurveyNeedsAPlan) {
    // No survey ships at all: the planned survey cannot hold it.
    const long long idle = surveyFleet({{"AutoSurveyHab", 1}}, 0, 0, 0);
    path(idle, {next});
    plan(home, 2);
    // A surveyor arriving where nothing is planned makes no warp point survey.
    const long long wp = surveyFleet({{"AutoSurveyWP", 1}}, 2, 0, 0);
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {next, wp});
    path(wp, {home});
    impulse();
    EXPECT_EQ(at(idle), next);
    EXPECT_EQ(at(wp), home);
    // It arrived where a habitable survey (not its kind) is planned: the arrival survey runs.
    EXPECT_EQ(points("RoughPoints", home), 10);
    EXPECT_EQ(points("RoughPoints", next), 0);
    EXPECT_EQ(count("SELECT LastSaved FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, next}), 3);
}

// The second steps of an impulse are taken by the survey fleets of the first that move twice,
// after every first step, and by no other.
TEST_F(Surveys, OnlyAFastSurveyFleetTakesASecondStep) {
    setCurrentGameImpulse(3);  // speed 8 has 2 steps in impulse 3, speed 6 one
    const long long fast = surveyFleet({{"AutoSurveyHab", 1}}, 0, 0, 0);
    const long long slow = surveyFleet({{"AutoSurveyHab", 1}}, 0, 0, 0);
    db().execute("UPDATE Fleet SET Speed = 8 WHERE FleetID = ?", {fast});
    path(fast, {next, home});
    path(slow, {next, home});
    impulse();
    EXPECT_EQ(at(fast), home);
    EXPECT_TRUE(moves(fast).empty());
    EXPECT_EQ(at(slow), next);
    EXPECT_EQ(moves(slow).size(), 1u);
    EXPECT_EQ(played.fleetSteps, 3);
    EXPECT_EQ(shownText(db(), TextLog::FleetHistory, fast),
              "Turn 3  Impulse 3:  Alpha  (Plotted)\r\nTurn 3  Impulse 3:  Sol  (Plotted)\r\n");
}

TEST_F(Surveys, NoRecordOfTheSystemSurveysNothing) {
    const long long unknown = build::system(db(), gameID).number(9).insert().id;
    const long long f = surveyFleet({{"AutoSurveyWP", 1}}, 2, 0, 0);
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {unknown, f});
    plan(unknown, 1);
    impulse();
    EXPECT_EQ(played.notes, std::vector<std::string>{kNoSurveyRecord});
    EXPECT_EQ(plans(), 1);
}

}  // namespace
}  // namespace vt::fleets
