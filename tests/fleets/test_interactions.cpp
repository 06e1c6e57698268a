// The fleet interaction report: fleets of races that meet, sensor nets, populations and mail.
#include "core/action.h"
#include "fleets/interactions.h"
#include "fleets/movement_fixture.h"
#include "core/textlog.h"
#include "support/currentgame.h"

namespace vt::fleets {
namespace {

using test::MoveTest;
namespace build = test::build;

const std::string kHeader = "\r\n" + std::string(93, '=') + "\r\n" + std::string(93, '=') + "\r\nIMPULSE 1\r\n";
const std::string kNoMail = "\r\n\r\nNo races have new messages";
const std::string kPopulations = "\r\nInteractions with Populations:\r\n" + std::string(46, '-') + "\r\n";
const std::string kNets = "\r\nInteractions with Sensor Nets:\r\n" + std::string(46, '-') + "\r\n";

class Interactions : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        zeth = build::race(db(), gameID).title("Zeth").insert();
        vorn = build::race(db(), gameID).title("Vorn").insert();
        auto s = build::system(db(), gameID).number(7).surveyedBy(race, "Sol").surveyedBy(zeth, "Zsol").surveyedBy(vorn, "Vsol").planet("T").insert();
        sol = s.id;
        planet = s.planets[0];
    }
    InteractionRun run() {
        InteractionRun r;
        EXPECT_TRUE(runAction("t", [&] { r = CompareFleetLocations(); }));
        return r;
    }
    void options(const std::string& sets) { db().execute("UPDATE Game SET " + sets); }
    void relation(long long one, long long two, int state) {
        insert("Relationship", {{"RaceOneID", one}, {"RaceTwoID", two}, {"GameID", gameID}, {"PoliticalStateID", state}});
    }
    long long zeth = 0, vorn = 0, sol = 0, planet = 0;
};

TEST_F(Interactions, FleetsOfTwoRacesAreReportedWithEveryFleetAndTheNets) {
    fleet("Home Guard", sol, 6);
    fleet("Raiders", sol, 6, {}, zeth);
    fleet("Second Wave", sol, 6, {}, zeth);
    db().execute("UPDATE RaceSysSurvey SET SensorNet = 1 WHERE RaceID = ? AND SystemID = ?", {race, sol});
    const std::string expected = kHeader + "\r\nSystem 7\r\nTerrans (Sol)\r\n  Home Guard\r\nZeth (Zsol)\r\n  Raiders\r\n  Second Wave\r\n" +
                                 "Terrans sensor net in system\r\n" + kNoMail;
    // The meeting names the nets whether or not their own section is asked for.
    options("InteractionsOnly = 1, SensorNets = 0");
    EXPECT_EQ(run().block, expected);
    db().execute("UPDATE Game SET CompareFleets = ''");
    clearEntries(db(), TextLog::CompareFleets, gameID);
    options("InteractionsOnly = 1, SensorNets = 1");
    const InteractionRun r = run();
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.popUp);
    EXPECT_EQ(r.block, expected);
    EXPECT_EQ(shownText(db(), TextLog::CompareFleets, gameID), expected);
    // The next impulse appends its block.
    setCurrentGameImpulse(2);
    run();
    EXPECT_NE(shownText(db(), TextLog::CompareFleets, gameID).find(kNoMail + "\r\n===="), std::string::npos);
}

TEST_F(Interactions, AlliesAreThoseFriendlyBothWays) {
    fleet("Home Guard", sol, 6);
    fleet("Raiders", sol, 6, {}, zeth);
    options("NotAllied = 1, InteractionsOnly = 1");
    relation(zeth, race, 7);  // one way only: they still meet
    InteractionRun r = run();
    EXPECT_TRUE(r.found);
    relation(race, zeth, 8);
    r = run();
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.popUp);
    EXPECT_EQ(r.block, kHeader + kNoMail);
    // A lone race's fleets meet nobody.
    options("NotAllied = 0");
    db().execute("DELETE FROM Fleet WHERE RaceID = ?", {zeth});
    EXPECT_FALSE(run().found);
}

TEST_F(Interactions, PopulationSectionListsEveryFleetOfTheSystem) {
    // Terrans own the planet, Zeth are their allies: both fleets are listed under the population.
    fleet("Home Guard", sol, 6);
    fleet("Raiders", sol, 6, {}, zeth);
    relation(zeth, race, 7);
    relation(race, zeth, 7);
    db().execute("UPDATE Planet SET RaceID = ? WHERE PlanetID = ?", {race, planet});
    options("NotAllied = 1, Populations = 1");
    InteractionRun r = run();
    EXPECT_EQ(r.block, kHeader + kPopulations + "\r\nSystem 7\r\nTerrans (Sol)\r\n  Home Guard\r\nZeth (Zsol)\r\n  Raiders\r\nTerrans Population (Sol)\r\n" + kNoMail);
    EXPECT_TRUE(r.popUp) << "pop-up on any impulse while the option is off";
    EXPECT_EQ(count("SELECT count(*) FROM TempRaces"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM System WHERE Interaction <> 0"), 0);
    // Occupied by the fleet's race: no interaction for that race.
    db().execute("DELETE FROM Fleet WHERE RaceID = ?", {race});
    db().execute("UPDATE Planet SET OccupyingRaceID = ? WHERE PlanetID = ?", {zeth, planet});
    options("Occupied = 1");
    EXPECT_EQ(run().block, kHeader + kPopulations + kNoMail);
    options("Occupied = 0");
    EXPECT_NE(run().block.find("Zeth (Zsol)\r\n  Raiders\r\nTerrans Population (Sol)"), std::string::npos);
}

TEST_F(Interactions, SensorNetSectionAndMail) {
    fleet("Raiders", sol, 6, {}, zeth);
    db().execute("UPDATE RaceSysSurvey SET SensorNet = 1 WHERE RaceID IN (?, ?) AND SystemID = ?", {race, vorn, sol});
    db().execute("UPDATE Race SET UnreadMessages = 1 WHERE RaceID = ?", {vorn});
    options("SensorNets = 1");
    const std::string mail = "\r\n\r\nRaces with Unread Mail:\r\n" + std::string(39, '-') + "\r\nVorn\r\n";
    EXPECT_EQ(run().block, kHeader + kNets + "\r\nSystem 7\r\nTerrans Sensor Net (Sol)\r\nVorn Sensor Net (Vsol)\r\nZeth (Zsol)\r\n  Raiders\r\n" + mail);
    // Friendly both ways with both nets and "not allied": the block goes, the heading stays.
    for (long long net : {race, vorn}) {
        relation(net, zeth, 7);
        relation(zeth, net, 7);
    }
    options("NotAllied = 1");
    EXPECT_EQ(run().block, kHeader + kNets + mail);
    // Stored as 2: no section.
    options("SensorNets = 2");
    EXPECT_EQ(run().block, kHeader + mail);
}

TEST_F(Interactions, OptionsAreStoredAndRead) {
    EXPECT_TRUE(runAction("t", [] { setInteractionOption(InteractionOption::SensorNets, true); }));
    EXPECT_TRUE(runAction("t", [] { setInteractionOption(InteractionOption::Occupied, true); }));
    const InteractionView v = readInteractions();
    EXPECT_TRUE(v.gameFound);
    EXPECT_EQ(v.options.SensorNets, 1);
    EXPECT_EQ(v.options.Occupied, 1);
    EXPECT_EQ(v.options.NotAllied, 0);
    setCurrentGameId(GameId());
    EXPECT_FALSE(readInteractions().gameFound);
}

}  // namespace
}  // namespace vt::fleets
