// Every delete command of the program, run one after another on a generated campaign with the
// rows that hang on designs, classes, ships, fleets and systems: no row is ever left naming a
// record that is gone.
#include <gtest/gtest.h>

#include "core/access.h"
#include "classes/classes.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/removal.h"
#include "designs/campaign.h"
#include "designs/records.h"
#include "fleets/campaignfleets.h"
#include "fleets/organise.h"
#include "ships/unit.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "universe/campaign.h"
#include "universe/links.h"
#include "universe/systemedit.h"
#include "support/access.h"

namespace vt::test {

bool deleteRaceTitled(const std::string& title, int32_t raceID);
bool deleteGameShown(long gameID);

namespace {

class DeleteCommandsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = insert("Game", {{"GameName", "Doomed"}, {"NumberOfSystems", campaignNumberOfSystems(24)}, {"GameTurn", 1}});
        auto& g = game();
        g = GameSettings{};
        g.nGameID = GameId(gameID);
        g.nGameTurn = 1;
        g.nNumberOfSystems = campaignNumberOfSystems(24);
        setSpaceMasterMode(true);
        races = makeCampaign({3, 24, 5}, [](RaceId raceID) { MakeCampaignDesigns(raceID); }).raceIDs;
        ASSERT_TRUE(runAction("fleets", [&] { fleets::makeCampaignFleets(races, 9, 60); }));
        hangRows();
        ASSERT_TRUE(removal::orphanRows(db()).empty()) << removal::orphanRows(db()).front();
    }

    long long id(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }

    // What the campaign makers do not make: loads, damage, links between classes, commanders, yards.
    void hangRows() {
        for (const char* t : {"ShipSC", "ShipItem", "ShipWeapon", "ShipXO"})
            db().execute(std::string("INSERT INTO ") + t + " (ShipID) SELECT ShipID FROM Ship");
        db().execute("INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID) SELECT s.ShipID, MIN(o.DesignCompOrderID) "
                     "FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN DesignCompOrder o ON "
                     "o.ShipDesignID = c.DesignID GROUP BY s.ShipID");
        db().execute("INSERT INTO DamagedComponent (ShipID, ComponentID) SELECT ShipID, 3 FROM Ship");
        for (const char* t : {"ClassOrdnance", "ClassXO", "GovtPool"})
            db().execute(std::string("INSERT INTO ") + t + " (ShipClassID) SELECT ShipClassID FROM ShipClass");
        db().execute("INSERT INTO ClassSC (ClassID) SELECT ShipClassID FROM ShipClass");
        db().execute("INSERT INTO RefitCost (OldClassID, NewClassID) SELECT a.ShipClassID, b.ShipClassID FROM ShipClass a "
                     "JOIN ShipClass b ON b.RaceID = a.RaceID AND b.ShipClassID <> a.ShipClassID");
        db().execute("UPDATE ShipClass SET CommandClassID = (SELECT MAX(o.ShipClassID) FROM ShipClass o WHERE o.RaceID = "
                     "ShipClass.RaceID), RefitClassID = (SELECT MIN(o.ShipClassID) FROM ShipClass o WHERE o.RaceID = "
                     "ShipClass.RaceID)");
        db().execute("INSERT INTO Commander (RaceID, FleetID, FlagshipID) SELECT f.RaceID, f.FleetID, MIN(s.ShipID) FROM "
                     "Fleet f JOIN Ship s ON s.FleetID = f.FleetID GROUP BY f.FleetID");
        db().execute("INSERT INTO Datagroups (FleetID) SELECT FleetID FROM Fleet");
        db().execute("UPDATE Fleet SET HigherFleetID = (SELECT MIN(o.FleetID) FROM Fleet o WHERE o.RaceID = Fleet.RaceID "
                     "AND o.FleetID <> Fleet.FleetID)");
        db().execute("INSERT INTO FleetMove (FleetID, MoveOrder, SystemID) SELECT FleetID, 1, SystemID FROM Fleet");
        db().execute("INSERT INTO Shipyards (RaceID, SystemID, ComplexFleetID) SELECT RaceID, SystemID, FleetID FROM Fleet");
        db().execute("INSERT INTO ShipyardTask (RaceID, SystemID, ShipyardID, ClassID) SELECT RaceID, SystemID, ShipyardID, "
                     "0 FROM Shipyards");
        db().execute("INSERT INTO SystemNotes (RaceID, SystemID) SELECT RaceID, SystemID FROM RaceSysSurvey");
        db().execute("INSERT INTO Message (RaceID, SendingRaceID) SELECT a.RaceID, b.RaceID FROM Race a JOIN Race b ON "
                     "b.RaceID <> a.RaceID");
    }

    void expectNoOrphans(const char* after) {
        const auto orphans = removal::orphanRows(db());
        EXPECT_TRUE(orphans.empty()) << after << ": " << orphans.front();
    }

    long long gameID = 0;
    std::vector<int32_t> races;
};

TEST_F(DeleteCommandsTest, NoCommandLeavesARowNamingWhatItDeleted) {
    auto yes = [&](int n) {
        for (int i = 0; i < n; ++i) dlg.answers.push_back(Answer::Yes);
    };

    // A design: its classes, their ships and what hangs on them, other classes' links.
    const long long design = id("SELECT MIN(ShipDesignID) FROM ShipDesign WHERE RaceID = ? AND ShipDesignID IN "
                                "(SELECT DesignID FROM ShipClass c JOIN Ship s ON s.ShipClassID = c.ShipClassID)",
                                {races[0]});
    DeleteDesign delDesign{spaceMaster(), ShipDesignId(design)};
    ASSERT_TRUE(run(delDesign).done);
    EXPECT_EQ(id("SELECT count(*) FROM ShipClass WHERE DesignID = ?", {design}), 0);
    expectNoOrphans("design");

    // A class with ships.
    classes::DeleteClass delClass{spaceMaster(), ShipClassId(static_cast<int32_t>(id("SELECT MIN(ShipClassID) FROM ShipClass WHERE RaceID = ? "
                                                              "AND EXISTS (SELECT 1 FROM Ship s WHERE s.ShipClassID = ShipClass.ShipClassID)",
                                                              {races[1]})))};
    ASSERT_TRUE(run(delClass).done);
    expectNoOrphans("class");

    // The fleet commands: delete, destroy, combine, destroy ships, the government pool.
    auto fleetOf = [&](int32_t race, int nth) {
        return static_cast<long>(id("SELECT FleetID FROM Fleet WHERE RaceID = ? AND EXISTS (SELECT 1 FROM Ship s WHERE s.FleetID = Fleet.FleetID) "
                                    "ORDER BY FleetID LIMIT 1 OFFSET ?",
                                    {race, nth}));
    };
    fleets::DeleteFleet delFleet{spaceMaster(), FleetId(fleetOf(races[2], 0))};
    ASSERT_TRUE(run(delFleet).done);
    expectNoOrphans("fleet");
    fleets::DestroyFleet destroyFleet{currentAccess(), FleetId(fleetOf(races[2], 0))};
    ASSERT_TRUE(run(destroyFleet).done);
    expectNoOrphans("destroyed fleet");
    const long a = fleetOf(races[0], 0), b = fleetOf(races[0], 1);
    ASSERT_TRUE(a && b);
    fleets::CombineFleets combine{currentAccess(), FleetId(a), FleetId(b)};
    ASSERT_TRUE(run(combine).done);
    expectNoOrphans("combined fleet");
    const long ship = static_cast<long>(id("SELECT MIN(ShipID) FROM Ship WHERE RaceID = ?", {races[0]}));
    fleets::DestroyShips destroyShips{currentAccess(), {ShipId(ship)}};
    ASSERT_TRUE(run(destroyShips).done);
    EXPECT_EQ(destroyShips.gone.size(), 1u);
    expectNoOrphans("destroyed ships");
    const long pooled = static_cast<long>(id("SELECT MIN(s.ShipID) FROM Ship s JOIN ShipClass c ON c.ShipClassID = "
                                             "s.ShipClassID WHERE s.RaceID = ? AND c.AvailableHolds > 0",
                                             {races[0]}));
    if (pooled) {
        fleets::GovtPool pool{currentAccess(), {ShipId(pooled)}};
        ASSERT_TRUE(run(pool).done);
        expectNoOrphans("government pool");
    }

    // The unit window's Delete.
    ships::DeleteShip unit{test::accessFor(races[1]), ShipId(id("SELECT MIN(ShipID) FROM Ship WHERE RaceID = ?", {races[1]}))};
    ASSERT_TRUE(unit.shipID);
    ASSERT_TRUE(run(unit));
    expectNoOrphans("ship");

    // Bodies, a warp point and a system with fleets in it.
    const long long moon = id("SELECT MIN(MoonID) FROM Moon");
    DeleteMoon delMoon{currentAccess(), MoonId(static_cast<int32_t>(moon))};
    ASSERT_TRUE(run(delMoon).done);
    EXPECT_EQ(id("SELECT count(*) FROM Moon WHERE MoonID = ?", {moon}), 0);
    expectNoOrphans("moon");
    const long long planet = id("SELECT MIN(PlanetID) FROM Planet WHERE NumMoons > 0");
    DeletePlanet delPlanet{currentAccess(), PlanetId(static_cast<int32_t>(planet))};
    ASSERT_TRUE(run(delPlanet).done);
    EXPECT_EQ(id("SELECT count(*) FROM Planet WHERE PlanetID = ?", {planet}), 0);
    expectNoOrphans("planet");
    const long long wp = id("SELECT MIN(WarpPointID) FROM WarpPoint WHERE WPLink <> 0");
    DeleteWarpPoint delWP{currentAccess(), WarpPointId(static_cast<int32_t>(wp))};
    ASSERT_TRUE(run(delWP).done);
    expectNoOrphans("warp point");
    const long long system = id("SELECT MIN(SystemID) FROM Fleet WHERE RaceID = ?", {races[1]});
    DeleteSystem delSystem{currentAccess(), SystemId(static_cast<int32_t>(system))};
    ASSERT_TRUE(run(delSystem).done);
    expectNoOrphans("system");

    // A race, then the whole game.
    const std::string title = db().scalar("SELECT RaceTitle FROM Race WHERE RaceID = ?", {races[1]}).toText();
    EXPECT_TRUE(deleteRaceTitled(title, races[1]));
    EXPECT_EQ(id("SELECT count(*) FROM Fleet WHERE RaceID = ?", {races[1]}), 0);
    expectNoOrphans("race");
    yes(1);
    ASSERT_TRUE(deleteGameShown(static_cast<long>(gameID)));
    expectNoOrphans("game");
    for (const char* t : {"Race", "System", "Fleet", "Ship", "ShipDesign", "RaceSysSurvey", "ShipyardTask"})
        EXPECT_EQ(id(std::string("SELECT count(*) FROM ") + t + " WHERE " + (t == std::string("Race") ? "GameID <> 0" : "1")), 0)
            << t;  // the native peoples belong to no game
}

}  // namespace
}  // namespace vt::test
