// The repair and bulk-update commands, including where they differ from a naive bulk run:
// map groups are not duplicated, and race-bound commands need the default race.
#include <gtest/gtest.h>

#include "core/maintenance.h"
#include "core/ui/maintenancemenu.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

using namespace vt;

namespace {

class MaintenanceTest : public test::DbTest {
protected:
    long n(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLong(); }
    test::RaceBuilder race(long long gameID, int techLevel, long long homeSystem) {
        return test::build::race(db(), gameID).techLevel(techLevel).homeSystem(homeSystem);
    }
};

TEST_F(MaintenanceTest, InitialMapGroupsGiveEachFleetOneMainGroupHoweverOftenRun) {
    long bare = insert("Fleet", {{"FleetName", "Home Fleet"}, {"SystemID", 7}});
    long empty = insert("Fleet", {{"FleetName", "Reserve"}, {"SystemID", 8}});
    long grouped = insert("Fleet", {{"FleetName", "Scouts"}, {"SystemID", 9}});
    long oldMain = insert("MapGroup", {{"FleetID", grouped}, {"MainGroup", true}, {"MapGroupName", "Scouts"}});
    long detached = insert("MapGroup", {{"FleetID", grouped}, {"MainGroup", false}});
    long s1 = insert("Ship", {{"FleetID", bare}});
    long s2 = insert("Ship", {{"FleetID", bare}, {"MapGroupID", detached}});  // a group of another fleet
    long s3 = insert("Ship", {{"FleetID", grouped}, {"MapGroupID", detached}});
    long s4 = insert("Ship", {{"FleetID", grouped}});  // lost its group

    // The groups of "Scouts" were stored without a system: they go to their fleet's.
    const MapGroupRepair first = createInitialMapGroups();
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.moved, 2);
    EXPECT_EQ(first.text(), "Created 2 map groups for fleets that had none; moved 2 map groups to their fleet's system.");
    EXPECT_EQ(n("SELECT count(*) FROM MapGroup WHERE FleetID = ? AND SystemID = 9", {grouped}), 2);
    long newMain = n("SELECT MapGroupID FROM MapGroup WHERE FleetID = ? AND MainGroup <> 0", {bare});
    EXPECT_EQ(n("SELECT count(*) FROM MapGroup WHERE FleetID = ? AND SystemID = 7 AND MapGroupName = 'Home Fleet'",
                {bare}), 1);
    EXPECT_EQ(n("SELECT count(*) FROM MapGroup WHERE FleetID = ? AND MainGroup <> 0 AND SystemID = 8", {empty}), 1);
    auto groupOf = [&](long ship) { return n("SELECT MapGroupID FROM Ship WHERE ShipID = ?", {ship}); };
    EXPECT_EQ(groupOf(s1), newMain);
    EXPECT_EQ(groupOf(s2), newMain);
    EXPECT_EQ(groupOf(s3), detached);  // already in a group of its own fleet
    EXPECT_EQ(groupOf(s4), oldMain);

    const long groups = n("SELECT count(*) FROM MapGroup");
    const MapGroupRepair again = createInitialMapGroups();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(again.text(), "No fleet was missing its map group.");
    EXPECT_EQ(n("SELECT count(*) FROM MapGroup"), groups);
    EXPECT_EQ(groupOf(s1), newMain);
}

TEST_F(MaintenanceTest, KzrIcnUpdateRebuildsBuoysFromEachRacesOwnChartedWarpPoints) {
    const long sys = 20, other = 21;
    long wp1 = insert("WarpPoint", {{"SystemID", sys}});
    long wp2 = insert("WarpPoint", {{"SystemID", sys}});
    long wpElsewhere = insert("WarpPoint", {{"SystemID", other}});
    insert("RaceSysSurvey", {{"RaceID", 1}, {"SystemID", sys}, {"ICNStatus", 2}});
    insert("RaceSysSurvey", {{"RaceID", 2}, {"SystemID", sys}, {"ICNStatus", 5}});
    insert("RaceSysSurvey", {{"RaceID", 3}, {"SystemID", sys}, {"ICNStatus", 0}});
    insert("RaceSysSurvey", {{"RaceID", 4}, {"SystemID", sys}, {"ICNStatus", 1}});
    insert("RaceWPSurvey", {{"RaceID", 1}, {"WarpPointID", wp1}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", 1}, {"WarpPointID", wp2}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", 1}, {"WarpPointID", wpElsewhere}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", 2}, {"WarpPointID", wp1}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", 2}, {"WarpPointID", wp2}, {"Charted", 0}});
    insert("RaceWPSurvey", {{"RaceID", 3}, {"WarpPointID", wp1}, {"Charted", 1}});
    insert("SystemItem", {{"SystemID", sys}, {"RaceID", 1}, {"ExpendID", 6}, {"NumExpend", 4}});
    insert("SystemItem", {{"SystemID", other}, {"RaceID", 3}, {"ExpendID", 29}, {"NumExpend", 1}});
    insert("SystemItem", {{"SystemID", sys}, {"RaceID", 1}, {"ExpendID", 3}, {"NumExpend", 9}});

    dlg.answers = {Answer::No};
    EXPECT_FALSE(updateToKzrIcnCommand());
    EXPECT_EQ(dlg.shown.at(0).text, kAskKzrIcn);
    EXPECT_EQ(dlg.shown.at(0).title, "");
    EXPECT_EQ(n("SELECT count(*) FROM RaceSysSurvey WHERE ICNStatus = 5"), 1);

    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(updateToKzrIcnCommand());
    auto status = [&](long race) { return n("SELECT ICNStatus FROM RaceSysSurvey WHERE RaceID = ?", {race}); };
    EXPECT_EQ(status(1), 5);
    EXPECT_EQ(status(2), 5);
    EXPECT_EQ(status(3), 0);
    EXPECT_EQ(status(4), 5);
    EXPECT_EQ(n("SELECT count(*) FROM SystemItem WHERE ExpendID = 6"), 0);
    EXPECT_EQ(n("SELECT NumExpend FROM SystemItem WHERE ExpendID = 29 AND RaceID = 1 AND SystemID = ?", {sys}), 2);
    EXPECT_EQ(n("SELECT NumExpend FROM SystemItem WHERE ExpendID = 29 AND RaceID = 2 AND SystemID = ?", {sys}), 1);
    EXPECT_EQ(n("SELECT count(*) FROM SystemItem WHERE ExpendID = 29"), 2);  // none for races 3 and 4
    EXPECT_EQ(n("SELECT count(*) FROM SystemItem WHERE ExpendID = 3"), 1);
}

TEST_F(MaintenanceTest, DepotUpdateTopsUpRacesOfTheGameWithTheChosenSetupTurn) {
    long gameID = test::build::game(db()).name("G").turn(6).insert();
    long otherGame = test::build::game(db()).name("H").insert();
    // McPerDepot is 2500: allowed = Purchased + Income / 2500 + 1, halves to even.
    long up = race(gameID, 3, 40).set("PurchasedDepots", 1).insert();
    insert("EconomicTurns", {{"RaceID", up}, {"Income", 3750.0}});     // 3.5 -> 4
    long even = race(gameID, 2, 41).set("PurchasedDepots", 1).insert();
    insert("EconomicTurns", {{"RaceID", even}, {"Income", 1250.0}});   // 2.5 -> 2
    insert("Depot", {{"RaceID", even}, {"SystemID", 41}, {"PlacementTurn", 1}});
    long noTech = race(gameID, 0, 42).insert();
    insert("EconomicTurns", {{"RaceID", noTech}, {"Income", 9000.0}});
    race(gameID, 4, 43).insert();  // no economics row
    long foreign = race(otherGame, 4, 44).insert();
    insert("EconomicTurns", {{"RaceID", foreign}, {"Income", 9000.0}});

    dlg.answers = {Answer::No};
    EXPECT_FALSE(updateDepotNumbersCommand(GameId(gameID), 6));
    EXPECT_EQ(n("SELECT count(*) FROM Depot"), 1);
    EXPECT_EQ(dlg.shown.at(0).title, kAskDepotUpdateTitle);

    dlg.answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(updateDepotNumbersCommand(GameId(gameID), 6));
    EXPECT_EQ(dlg.shown.at(2).text, kAskDepotSetupTurn);
    EXPECT_EQ(dlg.shown.at(2).title, kAskDepotSetupTurnTitle);
    EXPECT_EQ(n("SELECT count(*) FROM Depot WHERE RaceID = ? AND SystemID = 40 AND PlacementTurn = 1", {up}), 4);
    EXPECT_EQ(n("SELECT count(*) FROM Depot WHERE RaceID = ?", {even}), 2);
    EXPECT_EQ(n("SELECT count(*) FROM Depot"), 6);  // no other race got one

    db().execute("DELETE FROM Depot WHERE RaceID = ?", {up});
    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(updateDepotNumbersCommand(GameId(gameID), 6));
    EXPECT_EQ(n("SELECT count(*) FROM Depot WHERE RaceID = ? AND PlacementTurn = 6", {up}), 4);
}

TEST_F(MaintenanceTest, RaceBoundCommandsRefuseWithoutADefaultRace) {
    const long long gameID = test::build::game(db()).insert();
    const long long r5 = test::build::race(db(), gameID).title("Five").insert();
    const long long r6 = test::build::race(db(), gameID).title("Six").insert();
    insert("RaceSysSurvey", {{"RaceID", r5}, {"SystemID", 1}, {"ControlRaceID", 0}});
    insert("RaceSysSurvey", {{"RaceID", r5}, {"SystemID", 2}, {"ControlRaceID", 9}});
    insert("RaceSysSurvey", {{"RaceID", r6}, {"SystemID", 1}, {"ControlRaceID", 0}});
    long fleet = insert("Fleet", {{"RaceID", r5}, {"Visible", 0}});
    long otherFleet = insert("Fleet", {{"RaceID", r6}, {"Visible", 0}});
    auto control = [&](long long race, long sys) {
        return n("SELECT ControlRaceID FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {race, sys});
    };
    auto visible = [&](long f) { return n("SELECT Visible FROM Fleet WHERE FleetID = ?", {f}); };

    const RaceAccess five = test::playerOf(r5);
    EXPECT_FALSE(updateSysControlCommand(five, RaceId()));
    EXPECT_FALSE(makeFleetsVisibleCommand(five, RaceId()));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kSelectRaceForOption, kSelectRaceForOption}));

    // Another race's player is refused and nothing is written.
    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    const RaceAccess six = test::playerOf(r6);
    EXPECT_FALSE(updateSysControlCommand(six, RaceId(r5)));
    EXPECT_FALSE(makeFleetsVisibleCommand(six, RaceId(r5)));
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>{kRaceNotCovered, kRaceNotCovered}));
    EXPECT_EQ(control(r5, 1), 0);
    EXPECT_EQ(visible(fleet), 0);

    test::playerOf(r5);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(updateSysControlCommand(five, RaceId(r5)));
    EXPECT_EQ(control(r5, 1), r5);
    EXPECT_EQ(control(r5, 2), 9);
    EXPECT_EQ(control(r6, 1), 0);

    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(makeFleetsVisibleCommand(five, RaceId(r5)));
    EXPECT_EQ(dlg.last()->title, kAskFleetVisibilityTitle);
    EXPECT_EQ(visible(fleet), 1);
    EXPECT_EQ(visible(otherFleet), 0);
    dlg.answers = {Answer::Cancel};
    EXPECT_FALSE(makeFleetsVisibleCommand(five, RaceId(r5)));
    EXPECT_EQ(visible(fleet), 1);
    dlg.answers = {Answer::No};
    EXPECT_TRUE(makeFleetsVisibleCommand(five, RaceId(r5)));
    EXPECT_EQ(visible(fleet), 0);
}

TEST_F(MaintenanceTest, ResetWindowPositionsOnlyTouchesTheCurrentGame) {
    insert("WindowPosition", {{"FormName", "frmFleets"}, {"GameID", 0}, {"Left", 300}, {"Top", 400}});
    insert("WindowPosition", {{"FormName", "frmFleets"}, {"GameID", 2}, {"Left", 300}, {"Top", 400}});
    dlg.answers = {Answer::No};
    EXPECT_FALSE(resetWindowPositionsCommand(GameId()));
    EXPECT_EQ(n("SELECT count(*) FROM WindowPosition WHERE \"Left\" = 0"), 0);
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(resetWindowPositionsCommand(GameId()));
    EXPECT_EQ(n("SELECT \"Left\" + \"Top\" FROM WindowPosition WHERE GameID = 0"), 0);
    EXPECT_EQ(n("SELECT \"Left\" + \"Top\" FROM WindowPosition WHERE GameID = 2"), 700);
}

}  // namespace
