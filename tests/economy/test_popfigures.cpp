// The population window's money figures: maintenance sums, the ordnance funds and the tolerances.
#include <limits>
#include "economy/ui/racechoice_ui.h"
#include "economy/popfigures.h"
#include "economy/racechoice.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

using Columns = std::vector<std::pair<std::string, Variant>>;

class PopFigures : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").set("GovTypeID", 1).insert();
    }
    int32_t r() const { return static_cast<int32_t>(race); }
    long long shipClass(double maintenance, Columns more = {}) {
        more.push_back({"RaceID", race});
        more.push_back({"MaintenanceCost", maintenance});
        return insert("ShipClass", more);
    }
    long long fleet(int readiness) { return insert("Fleet", {{"RaceID", race}, {"ReadinessID", readiness}}); }
    long long ship(long long fleetID, long long classID, bool destroyed = false) {
        return insert("Ship", {{"RaceID", race}, {"FleetID", fleetID}, {"ShipClassID", classID}, {"Destroyed", destroyed ? 1 : 0}});
    }
    long long gameID = 0, race = 0;
};

TEST_F(PopFigures, MaintenanceSumsLeaveOutDestroyedShipsAndMissingBodies) {
    EXPECT_DOUBLE_EQ(fleetMaintenance(RaceId(r())), 0);
    EXPECT_DOUBLE_EQ(pcfMaintenance(RaceId(r())), 0);
    EXPECT_DOUBLE_EQ(govtPoolMaintenance(RaceId(r())), 0);

    // Two ships of cost 10, one destroyed, in reserve (0.5): 5.
    const long long cls = shipClass(10);
    const long long reserve = fleet(2);
    ship(reserve, cls);
    ship(reserve, cls, true);
    EXPECT_DOUBLE_EQ(fleetMaintenance(RaceId(r())), 5);
    // A ship of cost 20 carrying 6 fighters and 4 other craft in an active fleet adds 26.
    const long long fighter = test::expendable(db(), "Fighter", 2), shuttle = test::expendable(db(), "Shuttle", 1);
    const long long carrier = ship(fleet(3), shipClass(20));
    insert("ShipSC", {{"ShipID", carrier}, {"ExpendID", fighter}, {"Number", 6}});
    insert("ShipSC", {{"ShipID", carrier}, {"ExpendID", shuttle}, {"Number", 4}});
    EXPECT_DOUBLE_EQ(fleetMaintenance(RaceId(r())), 31);

    // 10 units of cost 4 on a planet, 4 on a moon, one on a planet that is gone: (40 + 16) x 0.15.
    auto s = build::system(db(), gameID).planet("T").insert();
    const long long moon = insert("Moon", {{"PlanetID", s.planets[0]}});
    const long long pcf = db().scalar("SELECT PCFTypeID FROM PCF WHERE Cost = 4").toLongOr(0);
    ASSERT_GT(pcf, 0);
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", pcf}, {"PlanetID", s.planets[0]}, {"NumberPCF", 10.0}});
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", pcf}, {"MoonID", moon}, {"NumberPCF", 4.0}});
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", pcf}, {"PlanetID", 99999}, {"NumberPCF", 40.0}});
    EXPECT_NEAR(pcfMaintenance(RaceId(r())), 8.4, 1e-9);

    insert("GovtPool", {{"RaceID", race}, {"ShipClassID", shipClass(4)}, {"NumShips", 3}});
    EXPECT_DOUBLE_EQ(govtPoolMaintenance(RaceId(r())), 12);
}

TEST_F(PopFigures, MagazinesFundsAndTheirSave) {
    const long long cls = shipClass(1, {{"MagazineCapacity", 20.0}, {"AmmoCost", 15.0}, {"MagazineCapacitySF", 10.0}, {"AmmoCostSF", 10.0}});
    const long long active = fleet(3);
    ship(active, cls);
    ship(active, cls);
    ship(active, cls, true);  // destroyed ships carry no magazines
    ship(fleet(1), cls);      // nor do mothballed ones count
    const Magazines m = magazineTotals(RaceId(r()));
    EXPECT_DOUBLE_EQ(m.missile, 6);
    EXPECT_DOUBLE_EQ(m.fighter, 2);
    EXPECT_EQ(loadoutText(18, m.missile), "3.0");
    EXPECT_EQ(loadoutText(18, 0), "N/A");

    bool reduction = false;
    EXPECT_DOUBLE_EQ(fundChangeCost(300, 3.3, 1000, reduction), -3);  // a fall of 10 returns 30 per cent
    EXPECT_TRUE(reduction);
    EXPECT_DOUBLE_EQ(fundChangeCost(300, 5, 990, reduction), 510);
    EXPECT_FALSE(reduction);

    // The upkeep is the same rule before and after a save.
    EXPECT_NEAR(fundMaintenance(100, 50, 1.2), 27, 1e-9);

    insert("EconomicTurns", {{"RaceID", race}, {"StartingTurn", 1}});
    auto save = [&](double missile, double fighter, long long as) {
        SaveFunds c{test::playerOf(as), RaceId(r()), missile, fighter};
        return run(c);
    };
    EXPECT_EQ(save(-1, 5, race).refusal, kNegativeFund);
    EXPECT_EQ(save(5, -0.5, race).refusal, kNegativeFund);
    ASSERT_TRUE(save(18, 5, race));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT FighterFund FROM Race WHERE RaceID = ?", {race}).toDouble(), 5);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT OldMFBalance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 18);
    // Past the starting turn the month's opening balances stay.
    db().execute("UPDATE EconomicTurns SET StartingTurn = 0");
    ASSERT_TRUE(save(30, 5, race));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT OldMFBalance FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 18);
    // The loadout from the magazines as they stand.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileLoadout FROM Race WHERE RaceID = ?", {race}).toDouble(), 30 / m.missile);
    // A fund no box could give is refused with nothing stored.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), 1e308, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(save(v, 5, race).refusal, rangeMessage(kMissileFundField)) << v;
        EXPECT_EQ(save(5, v, race).refusal, rangeMessage(kFighterFundField)) << v;
    }
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileFund FROM Race WHERE RaceID = ?", {race}).toDouble(), 30);
    // Below 0 the fund's own sentence; any fund its column holds is stored.
    EXPECT_EQ(save(-1, 5, race).refusal, kNegativeFund);
    EXPECT_EQ(save(5, -1, race).refusal, kNegativeFund);
    ASSERT_TRUE(save(2e12, 1e300, race));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileFund FROM Race WHERE RaceID = ?", {race}).toDouble(), 2e12);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT FighterFund FROM Race WHERE RaceID = ?", {race}).toDouble(), 1e300);
}

TEST(Tolerances, TextFromTheHabitabilityValues) {
    struct Case {
        std::vector<int> ones;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{{1, 3}, "T (HI 1 3 )"}, {{2, 0}, "T (HI 2 ), ST"}, {{0}, " ST Worlds only"}, {{}, ""}}) {
        long hi[11] = {};
        for (int i : c.ones) hi[i] = 1;
        EXPECT_EQ(toleranceText(hi), c.text);
    }
}

TEST_F(PopFigures, RaceChoiceAsksOthersPasswords) {
    const long long other = build::race(db(), gameID).title("Valdari").password("secret").insert();
    setLoggedOnRace(RaceId(race));
    EXPECT_TRUE(chooseRace(RaceId(r()), kPopulationsRefused).covers(RaceId(r())));
    dlg.passwords.push_back("wrong");
    EXPECT_FALSE(chooseRace(RaceId(static_cast<int32_t>(other)), kPopulationsRefused).covers(RaceId(static_cast<int32_t>(other))));
    EXPECT_EQ(dlg.lastMessage(), kPopulationsRefused);
    setSpaceMasterMode(true);
    EXPECT_TRUE(chooseRace(RaceId(static_cast<int32_t>(other)), kPopulationsRefused).covers(RaceId(static_cast<int32_t>(other))));
    EXPECT_FALSE(chooseRace(RaceId(9999), kPopulationsRefused));
    EXPECT_EQ(dlg.lastMessage(), kNoRaceRecord);
}

// The funds and the display switches are the race's own: another race's player is refused.
TEST_F(PopFigures, FundsAndSwitchesRefuseAnotherRacesPlayer) {
    const long long other = build::race(db(), gameID).title("Valdari").insert();
    SaveFunds funds{test::playerOf(other), RaceId(r()), 18, 5};
    EXPECT_EQ(run(funds).refusal, kPopulationsRefused);
    StoreSwitch foreign{test::playerOf(other), RaceId(r()), PopSwitch::Moons, true};
    EXPECT_EQ(run(foreign).refusal, kPopulationsRefused);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileFund + MoonsOn FROM Race WHERE RaceID = ?", {race}).toDouble(), 0);
    StoreSwitch own{test::playerOf(race), RaceId(r()), PopSwitch::Moons, true};
    ASSERT_TRUE(run(own));
    EXPECT_EQ(db().scalar("SELECT MoonsOn FROM Race WHERE RaceID = ?", {race}).toLong(), 1);
}

}  // namespace
}  // namespace vt::economy
