// Buying industrial units for a whole empire.
#include <limits>

#include "economy/iupurchase.h"
#include "economy/occupation.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class IUPurchase : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Valdari").insert();
        auto s = build::system(db(), gameID).planet("T").planet("T").planet("T").planet("T").surveyedBy(race, "Sol").insert();
        p = s.planets;
        db().execute("UPDATE Planet SET RaceID = ?, Population = 7, IU = 1 WHERE PlanetID = ?", {race, p[0]});
        db().execute("UPDATE Planet SET RaceID = ?, Population = 9, IU = 6, RaceID2 = ?, Population2 = 9.9, IU2 = 0 WHERE PlanetID = ?",
                     {race, other, p[1]});
        db().execute("UPDATE Planet SET RaceID = ?, Population = 100, IU = 0, OccupyingRaceID = ? WHERE PlanetID = ?", {race, other, p[2]});
        db().execute("UPDATE Planet SET RaceID = ?, Population = 50, IU = 0, RaceID2 = ?, Population2 = 1.5 WHERE PlanetID = ?",
                     {other, race, p[3]});
        moon = insert("Moon", {{"PlanetID", p[0]}, {"RaceID", race}, {"Population", 20.0}, {"IU", 4}});
        insert("EconomicTurns", {{"RaceID", race}, {"Industry", 5.0}});
    }
    long long iu(const char* table, const char* col, long long id) {
        return db().scalar(std::string("SELECT ") + col + " FROM " + table + " WHERE rowid = ?", {id}).toLongOr(0);
    }
    long long gameID = 0, race = 0, other = 0, moon = 0;
    std::vector<long long> p;
};

TEST_F(IUPurchase, MaxoutRaisesEveryOwnFreePopulationToItsCapAndBooksThePrice) {
    const RaceId r(static_cast<int32_t>(race));
    const IUCost cost = maxoutCost(test::playerOf(race), r, {});
    EXPECT_EQ(cost.count, 2 + 6);
    EXPECT_EQ(cost.told.text, "Total IU required to maxout all populations: 8   Total Cost: 240 Mcr");
    EXPECT_EQ(cost.told.title, kMaxoutCostTitle);
    MaxoutIU buy{test::playerOf(race), r, {}};
    EXPECT_EQ(buy.question(), kMaxoutQuestion);
    ASSERT_TRUE(run(buy));
    EXPECT_EQ(buy.bought, 8);
    EXPECT_EQ(buy.told().text, "New IU Added: 8   Total Cost: 240 Mcr");
    EXPECT_EQ(iu("Planet", "IU", p[0]), 3);
    EXPECT_EQ(iu("Planet", "IU", p[1]), 6);    // above its cap: never lowered
    EXPECT_EQ(iu("Planet", "IU2", p[1]), 0);   // the other race's slot
    EXPECT_EQ(iu("Planet", "IU", p[2]), 0);    // occupied
    EXPECT_EQ(iu("Planet", "IU2", p[3]), 0);   // 1.5 PU: a cap of 0
    EXPECT_EQ(iu("Moon", "IU", moon), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 245);

    // Nothing left to buy: nothing booked; on the starting turn IU come free.
    MaxoutIU again{test::playerOf(race), r, {}};
    ASSERT_TRUE(run(again));
    EXPECT_EQ(again.bought, 0);
    EXPECT_EQ(again.told().text, "New IU Added: 0   Total Cost: 0 Mcr");
    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    db().execute("UPDATE Moon SET Population = 40");
    MaxoutIU free{test::playerOf(race), r, {}};
    ASSERT_TRUE(run(free));
    EXPECT_EQ(free.bought, 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 245);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(IUPurchase, NoRaceOrARefusalChangesNothing) {
    MaxoutIU none{test::playerOf(race), RaceId(), {}};
    EXPECT_EQ(run(none).refusal, kNoSelectedRace);
    EXPECT_EQ(maxoutCost(test::playerOf(race), RaceId(), {}).refusal, kNoSelectedRace);
    SetIUPercentage other{test::playerOf(race), RaceId(static_cast<int32_t>(this->other)), 10};
    EXPECT_EQ(run(other).refusal, kPopulationsRefused);
    MaxoutIU foreign{test::playerOf(this->other), RaceId(static_cast<int32_t>(race)), {}};
    EXPECT_EQ(run(foreign).refusal, kPopulationsRefused);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 1);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(IUPurchase, PercentageBuysAndSellsAndBooksTheNetPrice) {
    const RaceId r(static_cast<int32_t>(race));
    // 40 PU with 10 IU and 100 PU with 0 IU at 10 %: 6 sold, 10 bought.
    db().execute("UPDATE Planet SET RaceID = 0 WHERE PlanetID IN (?, ?, ?)", {p[1], p[2], p[3]});
    db().execute("UPDATE Planet SET Population = 40, IU = 10 WHERE PlanetID = ?", {p[0]});
    db().execute("UPDATE Moon SET Population = 100, IU = 0");
    EXPECT_EQ(percentageCost(test::playerOf(race), r, 10).count, 4);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 10);
    SetIUPercentage set{test::playerOf(race), r, 10};
    ASSERT_TRUE(run(set));
    EXPECT_EQ(set.change, 4);
    EXPECT_EQ(set.told().text, "New IU Added: 4   Total Cost: 120 Mcr");
    EXPECT_EQ(set.told().title, kPurchaseTitle);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 4);
    EXPECT_EQ(iu("Moon", "IU", moon), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 125);

    // A share beyond 0 to 50 is refused with the range, and nothing is sold; 1 % of 100 PU is
    // 1 IU, not 0.
    for (double pct : {50.5, -10.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SetIUPercentage bad{test::playerOf(race), r, pct};
        EXPECT_EQ(run(bad).refusal, rangeMessage(kPercentField)) << pct;
        EXPECT_EQ(iu("Moon", "IU", moon), 10) << pct;
    }
    SetIUPercentage one{test::playerOf(race), r, 1};
    ASSERT_TRUE(run(one));
    EXPECT_EQ(one.change, -13);
    EXPECT_EQ(one.told().text, "IU Sold: 13   Total Credit: 390 Mcr");
    EXPECT_EQ(one.told().title, kSaleTitle);
    EXPECT_EQ(iu("Moon", "IU", moon), 1);
}

TEST_F(IUPurchase, BeltsAndSystemModesRaiseOnlyTheirSystems) {
    const RaceId r(static_cast<int32_t>(race));
    auto far = build::system(db(), gameID).planet("T").insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 9, IU = 2 WHERE PlanetID = ?", {race, far.planets[0]});
    db().execute("UPDATE System SET AsteroidBelts = 3 WHERE SystemID = ?", {far.id});
    const IUScope belts{IUScope::Belts, 2, "", {}, ""};
    EXPECT_EQ(maxoutCost(test::playerOf(race), r, belts).told.text,
              "Number of IU required to maxout IU in systems with 2 or more asteroid belts: 2   Total Cost: 60 Mcr");
    MaxoutIU buy{test::playerOf(race), r, belts};
    EXPECT_EQ(buy.question(), "Are you sure you want to buy maximum IU for all populations in system with 2 or more asteroid belts?");
    ASSERT_TRUE(run(buy));
    EXPECT_EQ(buy.bought, 2);
    EXPECT_EQ(iu("Planet", "IU", far.planets[0]), 4);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 1);

    // The system of a moon row is its planet's.
    const IUCost moonCost = maxoutCost(test::playerOf(race), r, {IUScope::System, 0, "M", {{}, MoonId(static_cast<int32_t>(moon))}, "Sol"});
    EXPECT_EQ(moonCost.count, 8);
    EXPECT_EQ(moonCost.told.text, "Total IU required to maxout all populations in system: 8   Total Cost: 240 Mcr");
    EXPECT_EQ(moonCost.told.title, kSystemCostTitle);
    MaxoutIU system{test::playerOf(race), r, {IUScope::System, 0, "P", {PlanetId(static_cast<int32_t>(p[0])), {}}, "Sol"}};
    ASSERT_TRUE(run(system));
    EXPECT_EQ(system.bought, 8);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 3);
    // No row, or a body whose system is gone: refused before anything is bought.
    MaxoutIU noRow{test::playerOf(race), r, {IUScope::System, 0, "P", {}, "Sol"}};
    EXPECT_EQ(run(noRow).refusal, kNoPopulationSelected);
    MaxoutIU gone{test::playerOf(race), r, {IUScope::System, 0, "P", {PlanetId(999999), {}}, "Sol"}};
    EXPECT_EQ(run(gone).refusal, goneRefusal(rowKind(PlanetId())));
    EXPECT_EQ(maxoutCost(test::playerOf(race), r, {IUScope::System, 0, "M", {{}, MoonId(999999)}, ""}).refusal, kNoSystemFound);
}

}  // namespace
}  // namespace vt::economy
