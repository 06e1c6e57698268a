// Buying industrial units for a whole empire.
#include "core/state.h"
#include "economy/iupurchase.h"
#include "economy/occupation.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class IUPurchase : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        game().nGameID = gameID;
        race = build::race(db(), gameID).title("Terrans").insert();
        other = build::race(db(), gameID).title("Valdari").insert();
        auto s = build::system(db(), gameID).planet("T").planet("T").planet("T").planet("T").insert();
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
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(MaxoutEmpireCost(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 2 + 6);
    EXPECT_EQ(dlg.lastMessage(), "Total IU required to maxout all populations: 8   Total Cost: 240 Mcr");
    EXPECT_EQ(MaxoutEmpire(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 8);
    EXPECT_EQ(dlg.lastMessage(), "New IU Added: 8   Total Cost: 240 Mcr");
    EXPECT_EQ(iu("Planet", "IU", p[0]), 3);
    EXPECT_EQ(iu("Planet", "IU", p[1]), 6);    // above its cap: never lowered
    EXPECT_EQ(iu("Planet", "IU2", p[1]), 0);   // the other race's slot
    EXPECT_EQ(iu("Planet", "IU", p[2]), 0);    // occupied
    EXPECT_EQ(iu("Planet", "IU2", p[3]), 0);   // 1.5 PU: a cap of 0
    EXPECT_EQ(iu("Moon", "IU", moon), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 245);

    // Nothing left to buy: nothing booked; on the starting turn IU come free.
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(MaxoutEmpire(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 0);
    EXPECT_EQ(dlg.lastMessage(), "New IU Added: 0   Total Cost: 0 Mcr");
    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    db().execute("UPDATE Moon SET Population = 40");
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(MaxoutEmpire(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 245);
}

TEST_F(IUPurchase, NoRaceOrARefusalChangesNothing) {
    EXPECT_EQ(MaxoutEmpire(test::playerOf(race), RaceId()), std::nullopt);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoSelectedRace});
    dlg.answers.push_back(Answer::No);
    EXPECT_EQ(MaxoutEmpire(test::playerOf(race), RaceId(static_cast<int32_t>(race))), std::nullopt);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 1);
    EXPECT_EQ(dlg.messages().size(), 1u);
}

TEST_F(IUPurchase, PercentageBuysAndSellsAndBooksTheNetPrice) {
    // 40 PU with 10 IU and 100 PU with 0 IU at 10 %: 6 sold, 10 bought.
    db().execute("UPDATE Planet SET RaceID = 0 WHERE PlanetID IN (?, ?, ?)", {p[1], p[2], p[3]});
    db().execute("UPDATE Planet SET Population = 40, IU = 10 WHERE PlanetID = ?", {p[0]});
    db().execute("UPDATE Moon SET Population = 100, IU = 0");
    dlg.inputs.push_back("10");
    EXPECT_EQ(PercentageCost(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 4);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 10);
    dlg.inputs.push_back("10");
    EXPECT_EQ(SetToPercentage(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 4);
    EXPECT_EQ(dlg.lastMessage(), "New IU Added: 4   Total Cost: 120 Mcr");
    EXPECT_EQ(iu("Planet", "IU", p[0]), 4);
    EXPECT_EQ(iu("Moon", "IU", moon), 10);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 125);

    // A word, a decimal comma, an empty answer and anything beyond 0 to 50 are refused with the
    // range, and nothing is sold; 1 % of 100 PU is 1 IU, not 0.
    for (const char* answer : {"none", "", "1,5", "12abc", "50.5", "-10", "1e309"}) {
        dlg.inputs.push_back(answer);
        EXPECT_EQ(SetToPercentage(test::playerOf(race), RaceId(static_cast<int32_t>(race))), std::nullopt) << answer;
        EXPECT_EQ(dlg.lastMessage(), rangeMessage(kPercentField)) << answer;
        EXPECT_EQ(iu("Moon", "IU", moon), 10) << answer;
    }
    dlg.inputs.push_back("1");
    EXPECT_EQ(SetToPercentage(test::playerOf(race), RaceId(static_cast<int32_t>(race))), -13);
    EXPECT_EQ(iu("Moon", "IU", moon), 1);
}

TEST_F(IUPurchase, BeltsAndSystemModesRaiseOnlyTheirSystems) {
    auto far = build::system(db(), gameID).planet("T").insert();
    db().execute("UPDATE Planet SET RaceID = ?, Population = 9, IU = 2 WHERE PlanetID = ?", {race, far.planets[0]});
    db().execute("UPDATE System SET AsteroidBelts = 3 WHERE SystemID = ?", {far.id});
    dlg.inputs.push_back("2.5");  // refused: a count of belts is whole
    EXPECT_EQ(BuyPerBelts(test::playerOf(race), RaceId(static_cast<int32_t>(race))), std::nullopt);
    EXPECT_EQ(dlg.lastMessage(), rangeMessage(kBeltsField));
    dlg.inputs.push_back("2");
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(BuyPerBelts(test::playerOf(race), RaceId(static_cast<int32_t>(race))), 2);
    EXPECT_EQ(dlg.shown.at(dlg.shown.size() - 2).text, "Are you sure you want to buy maximum IU for all populations in system with 2 or more asteroid belts?");
    EXPECT_EQ(iu("Planet", "IU", far.planets[0]), 4);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 1);

    // The system of a moon row is its planet's.
    EXPECT_EQ(MaxoutSystemCost(test::playerOf(race), RaceId(static_cast<int32_t>(race)), "M", static_cast<int32_t>(moon)), 8);
    EXPECT_EQ(dlg.lastMessage(), "Total IU required to maxout all populations in system: 8   Total Cost: 240 Mcr");
    dlg.answers.push_back(Answer::Yes);
    EXPECT_EQ(MaxoutSystem(test::playerOf(race), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(p[0]), "Sol"), 8);
    EXPECT_EQ(iu("Planet", "IU", p[0]), 3);
    EXPECT_EQ(MaxoutSystem(test::playerOf(race), RaceId(static_cast<int32_t>(race)), "P", 0, "Sol"), std::nullopt);
    EXPECT_EQ(dlg.lastMessage(), kNoPopulationSelected);
}

}  // namespace
}  // namespace vt::economy
