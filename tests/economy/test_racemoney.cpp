// Freight network income, research payments, trade income and whole-race populations.
#include "economy/racemoney.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class RaceMoney : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Valdari").insert();
    }
    double cfn() { return db().scalar("SELECT CFNIncome FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(); }
    long long gameID = 0, race = 0, other = 0;
};

// The freight pool's income, the one rule the freight, fleet, unit and month paths book: the
// government pool's share less half the smaller of the capacity beyond twice the base and the
// idle capacity, holds and quarters alike (quarters count one and a half).
TEST_F(RaceMoney, FreightIncomeFromPoolsAndTasks) {
    struct Case {
        double base, extraH, govtH, holdsUsed, extraQ, govtQ, quartersUsed, income;
    } cases[] = {
        {100, 150, 20, 90, 40, 10, 20, 20},   // excess holds 70, idle 30: 20 - 15; quarters 15
        {100, 150, 20, 90, 60, 10, 20, 5},    // quarters excess 20, idle 40: 1.5 x (10 - 10)
        {100, 80, 20, 0, 0, 0, 0, 20},        // exactly twice the base is no excess
        {10, 100, 0, 0, 0, 0, 0, -5},         // excess 90, idle 10: half the idle base is lost
        {100, 150, 20, 150, 40, 10, 20, 50},  // idle -30 is the smaller: 20 + 15, quarters 15
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        db().execute("DELETE FROM EconomicTurns");
        db().execute("DELETE FROM CFNTasks");
        insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", c.base}, {"ExtraCFNH", c.extraH}, {"GovtCFNH", c.govtH},
                                 {"ExtraCFNQ", c.extraQ}, {"GovtCFNQ", c.govtQ}});
        insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"Holds", c.holdsUsed}, {"Quarters", c.quartersUsed}});
        insert("CFNTasks", {{"GameID", gameID + 1}, {"RaceID", race}, {"Holds", 1000.0}, {"Quarters", 1000.0}});  // another game's
        CalculateCFNIncome(RaceId(race));
        EXPECT_NEAR(cfn(), c.income, 1e-9) << c.base << " " << c.holdsUsed;
        EXPECT_NEAR(freightPoolIncome(c.base, c.extraH, c.extraQ, c.govtH, c.govtQ, c.holdsUsed, c.quartersUsed), c.income, 1e-9);
    }
}

TEST_F(RaceMoney, TradeIncomeText) {
    insert("EconomicTurns", {{"RaceID", race}, {"Income", 350.0}});
    insert("EconomicTurns", {{"RaceID", other}, {"Income", 1200.0}});
    EXPECT_EQ(GetTradeIncome(350, RaceId(race), RaceId(other)), "0");
    insert("Trade", {{"Race1ID", other}, {"Race2ID", race}});
    EXPECT_EQ(GetTradeIncome(GetRaceIncome(RaceId(race)), RaceId(race), RaceId(other)), "35.0");
    EXPECT_EQ(GetTradeIncome(GetRaceIncome(RaceId(other)), RaceId(other), RaceId(race)), "35.0");
    EXPECT_EQ(GetTradeIncome(-50, RaceId(race), RaceId(other)), "-5.0");
    db().execute("UPDATE EconomicTurns SET Income = 1234");
    EXPECT_EQ(GetTradeIncome(1234, RaceId(race), RaceId(other)), "123.4");
    db().execute("DELETE FROM EconomicTurns WHERE RaceID = ?", {other});
    EXPECT_EQ(GetTradeIncome(1234, RaceId(race), RaceId(other)), "0.0");
    EXPECT_DOUBLE_EQ(GetRaceIncome(RaceId(other)), 0);
}

TEST_F(RaceMoney, ResearchPaymentRecordsTheFullCostOnce) {
    const long long gov = insert("GovType", {{"GovName", "Test"}, {"ResearchCost", 0.8}});
    db().execute("UPDATE Race SET GovTypeID = ?", {gov});
    const long long tech = insert("TechSystem", {{"Name", "Test Drive"}, {"DevelopCost", 100.0}});
    const long long type = insert("TechResearchType", {{"Description", "Crash"}, {"CostMod", 1.5}});
    auto row = [&](long long r, int researching, double paid, long long t = 0) {
        return insert("RaceTech", {{"RaceID", r}, {"TechID", t ? t : tech}, {"Type", type}, {"Researching", researching}, {"Paid", paid}});
    };
    const long long low = row(race, 1, 50), equal = row(race, 3, 120), above = row(race, 1, 130), idle = row(race, 2, 0);
    const long long missing = row(other, 1, 7, tech + 1000);
    const std::vector<std::string> told = UpdateTechResearchPayment();
    auto paid = [&](long long id) { return db().scalar("SELECT Paid FROM RaceTech WHERE RaceTechID = ?", {id}).toDouble(); };
    EXPECT_DOUBLE_EQ(paid(low), 120);
    EXPECT_DOUBLE_EQ(paid(equal), 120);
    EXPECT_DOUBLE_EQ(paid(above), 130);
    EXPECT_DOUBLE_EQ(paid(idle), 0);
    EXPECT_DOUBLE_EQ(paid(missing), 7);
    EXPECT_EQ(told, std::vector<std::string>{"Error in UpdateTechResearchPayment. System or type not found."});
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(RaceMoney, PopulationTotalsRoundHalfEvenAfterEachSlot) {
    auto s = build::system(db(), gameID).planet("T").planet("T").insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 100.5 WHERE PlanetID = ?", {race, s.planets[0]});
    db().execute("UPDATE Planet SET RaceID2 = ?, Population2 = 20.5 WHERE PlanetID = ?", {race, s.planets[1]});
    insert("Moon", {{"PlanetID", s.planets[0]}, {"RaceID", race}, {"Population", 3.0}});
    EXPECT_EQ(CalculatePopulation(RaceId(race)), 123);
    db().execute("UPDATE Planet SET Population = 1.5, Population2 = 0, RaceID2 = 0");
    db().execute("UPDATE Moon SET Population = 1.5");
    EXPECT_EQ(CalculatePopulation(RaceId(race)), 4);
    EXPECT_EQ(CalculatePopulation(RaceId(other + 50)), 0);
}

TEST_F(RaceMoney, AmalgamationMergesOnlyTheWorldsOfTheCurrentGame) {
    const long long third = build::race(db(), gameID).title("Third").insert();
    auto s = build::system(db(), gameID).planet("T").planet("T").planet("T").insert();
    const long long otherGame = build::game(db()).name("Elsewhere").insert();
    auto far = build::system(db(), otherGame).planet("T").insert();
    auto fillSlots = [&](long long planet, long long r1, double p1, double i1, long long r2, double p2, double i2) {
        db().execute("UPDATE Planet SET RaceID = ?, Population = ?, IU = ?, RaceID2 = ?, Population2 = ?, IU2 = ?,"
                     " OccupyingRaceID = 9, OccupyingRaceID2 = 9 WHERE PlanetID = ?",
                     {r1, p1, i1, r2, p2, i2, planet});
    };
    fillSlots(s.planets[0], other, 50, 20, race, 30, 10);   // giving first, receiving second
    fillSlots(s.planets[1], third, 40, 4, other, 5, 1);     // a third race keeps its slot
    fillSlots(s.planets[2], third, 7, 1, third, 3, 1);      // not part of this amalgamation
    fillSlots(far.planets[0], other, 11, 1, 0, 0, 0);       // another game's world
    ChangePopulations(RaceId(other), RaceId(race));
    auto row = [&](long long planet) {
        auto rs = db().openRecordset("SELECT * FROM Planet WHERE PlanetID = ?", {planet}, RecordsetType::Snapshot);
        return rs["RaceID"].toText() + " " + rs["Population"].toText() + " " + rs["IU"].toText() + " / " + rs["RaceID2"].toText() +
               " " + rs["Population2"].toText() + " " + rs["IU2"].toText() + " occ " + rs["OccupyingRaceID"].toText() +
               rs["OccupyingRaceID2"].toText();
    };
    const std::string r = std::to_string(race), t = std::to_string(third), o = std::to_string(other);
    EXPECT_EQ(row(s.planets[0]), r + " 80 30 / 0 0 0 occ 00");
    EXPECT_EQ(row(s.planets[1]), t + " 40 4 / " + r + " 5 1 occ 99");
    EXPECT_EQ(row(s.planets[2]), t + " 7 1 / " + t + " 3 1 occ 99");
    EXPECT_EQ(row(far.planets[0]), o + " 11 1 / 0 0 0 occ 99");
}

TEST_F(RaceMoney, FreightItemsInASystemCountCraftOnlyOnHullsWithoutEngines) {
    const auto sys = build::system(db(), gameID).insert();
    const auto elsewhere = build::system(db(), gameID).insert();
    const long long shuttle = test::expendable(db(), "Shuttle", 1), fighter = test::expendable(db(), "Fighter", 2);
    db().execute("UPDATE Expendables SET CFNCapable = 1 WHERE ExpendID = ?", {shuttle});
    insert("SystemItem", {{"RaceID", race}, {"SystemID", sys.id}, {"ExpendID", shuttle}, {"NumExpend", 4}});
    insert("SystemItem", {{"RaceID", race}, {"SystemID", sys.id}, {"ExpendID", fighter}, {"NumExpend", 50}});
    insert("SystemItem", {{"RaceID", race}, {"SystemID", elsewhere.id}, {"ExpendID", shuttle}, {"NumExpend", 7}});
    // An outpost (no engines per move point) and a freighter in the system, each carrying shuttles.
    const auto carrying = [&](int hull, long long at, int shuttles) {
        const long long cls = build::shipClass(db(), build::design(db(), race).hull(hull).insert()).insert();
        const auto f = build::fleet(db(), race).at(at).ships(1, cls).insert();
        insert("ShipSC", {{"ShipID", f.ships[0]}, {"ExpendID", shuttle}, {"Number", shuttles}});
        insert("ShipSC", {{"ShipID", f.ships[0]}, {"ExpendID", fighter}, {"Number", 100}});
    };
    carrying(7, sys.id, 3);
    carrying(1, sys.id, 20);
    carrying(7, elsewhere.id, 9);
    EXPECT_EQ(CountSystemCFNItems(RaceId(static_cast<int32_t>(race)), SystemId(static_cast<int32_t>(sys.id))), 4 + 3);
    EXPECT_EQ(CountSystemCFNItems(RaceId(static_cast<int32_t>(other)), SystemId(static_cast<int32_t>(sys.id))), 0);
}

}  // namespace
}  // namespace vt::economy
