// The race comparison and the sector figures: population bands, people, shares and totals.
#include <cmath>

#include "messages/analysis.h"
#include "support.h"
#include "support/access.h"

namespace vt::test {
namespace {

using namespace analysis;

TEST(PopulationBands, MeetAtTheirLimitsAndCountFractionsInTheLowerBand) {
    const std::pair<double, double> cases[] = {
        {150, 150}, {400, 800}, {800, 8000}, {1600, 80000}, {100, 100}, {1000, 26000}, {2000, 260000},
        {150.5, 150.5}, {151, 152.6}, {400.5, 150 + 2.6 * 250.5},
    };
    for (const auto& [pu, units] : cases) EXPECT_NEAR(peopleUnits(pu), units, 1e-6) << pu << " PU";
}

TEST(PopulationBands, PeopleShowInBillionsAndTotalsRoundHalfToEven) {
    const std::pair<double, double> billions[] = {{400, 0.04}, {800, 0.4}, {1600, 4.0}, {2000, 13.0}, {1000, 1.3}};
    for (const auto& [pu, shown] : billions) {
        PopulationTotal t{true};
        t.add(pu);
        EXPECT_NEAR(t.shown(), shown, 1e-9) << pu << " PU";
    }
    PopulationTotal pu{false};
    pu.add(2.5);  // 2.5 rounds to 2
    pu.add(2.5);  // 4.5 rounds to 4
    EXPECT_EQ(pu.shown(), 4);
    EXPECT_EQ(shownOneDecimal(4.0), 4.0);
    EXPECT_STREQ(populationHeader(true), "Total Pop (Billions)");
}

TEST(AnalysisSortRule, ProductionTwiceThenNamesTwice) {
    AnalysisSort sort;  // after opening the rows stand in name order, the state untouched
    bool up = false;
    sort.clicked(4, false, up);
    EXPECT_FALSE(up);  // largest production first
    sort.clicked(4, false, up);
    EXPECT_TRUE(up);
    sort.clicked(0, true, up);
    EXPECT_TRUE(up);  // names ascending
    sort.clicked(0, true, up);
    EXPECT_FALSE(up);
}

SectorRow sector(double production, double maintenance, float research) {
    SectorRow r;
    r.production = production;
    r.maintenance = maintenance;
    r.research = research;
    return r;
}

TEST(SectorShares, TradeFundsAndResearchFollowTheExamples) {
    std::vector<SectorRow> rows{sector(30, 100, 60), sector(10, 0, 100)};
    rows[0].cfn = 1;
    rows[1].construction = 2;
    shareOut(rows, {30, 20, 250});
    EXPECT_DOUBLE_EQ(rows[0].trade, 15.0);
    EXPECT_DOUBLE_EQ(rows[1].trade, 5.0);
    EXPECT_DOUBLE_EQ(rows[0].maintenance, 130.0);
    EXPECT_DOUBLE_EQ(rows[1].maintenance, 0.0);
    EXPECT_FLOAT_EQ(rows[0].research, 127.5f);
    EXPECT_FLOAT_EQ(rows[1].research, 122.5f);
    EXPECT_DOUBLE_EQ(rows[0].totalIncome, 45.0);
    EXPECT_DOUBLE_EQ(rows[0].available, 45.0 - 1 - 127.5 - 0 - 130.0);
    EXPECT_DOUBLE_EQ(rows[1].available, 15.0 - 0 - 122.5 - 2 - 0);
}

TEST(SectorShares, ZeroTotalsShareNothingInsteadOfDividingByZero) {
    std::vector<SectorRow> rows{sector(0, 0, 5), sector(0, 0, 0)};
    shareOut(rows, {30, 20, 250});
    for (const SectorRow& r : rows) {
        EXPECT_EQ(r.trade, 0.0);
        EXPECT_EQ(r.maintenance, 0.0);
        EXPECT_FALSE(std::isnan(r.available));
    }
    EXPECT_FLOAT_EQ(rows[0].research, 5.0f);
}

class AnalysisTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        db().execute("update Race set ChartShow = 1, TechLevel = 3 where RaceID in (?, ?)", {Variant(a), Variant(b)});
        insert("EconomicTurns", {{"RaceID", a}, {"Income", 100.0}, {"Occupied", 20.0}, {"Trade", 5.5}});
        insert("EconomicTurns", {{"RaceID", b}});
        insert("EconomicTurns", {{"RaceID", c}});  // not charted
    }
    // A ship class of the race on a hull type, `spaces` hull spaces each.
    long long shipClass(long long race, int hull, double spaces, double maintenance = 0) {
        const long long d = build::design(db(), race).hull(hull).insert();
        return build::shipClass(db(), d).set("HullSpaces", spaces).set("MaintenanceCost", maintenance).insert();
    }
};

TEST_F(AnalysisTest, ComparisonCountsSlotsSystemsShipsAndMoney) {
    // Both slots of one planet, and a moon in the same system: one system, three worlds.
    auto home = build::system(db(), g).number(1)
                    .planet("T", {{"RaceID", a}, {"Population", 400.0}, {"RaceID2", a}, {"Population2", 400.0}})
                    .insert();
    insert("Moon", {{"PlanetID", home.planets[0]}, {"RaceID", a}, {"Population", 800.0}});
    build::system(db(), g).number(2).planet("T", {{"RaceID2", a}, {"Population2", 100.0}}).insert();
    const long long warship = shipClass(a, 3, 2.5);
    const long long station = shipClass(a, 14, 50);
    build::fleet(db(), a).ships(2, warship).ship(station).insert();

    const auto rows = raceComparison(true);
    ASSERT_EQ(rows.size(), 2u);  // the uncharted race is left out
    const CompareRow& r = rows[0];
    EXPECT_EQ(r.RaceName, "Arcturan League");
    EXPECT_EQ(r.systems, 2);
    EXPECT_EQ(r.worlds, 4);
    EXPECT_NEAR(r.population, (800 + 800 + 8000 + 100) / 20000.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.total(), 125.5);
    EXPECT_EQ(r.ships, 2);        // the station is left out
    EXPECT_EQ(r.hullSpaces, 4);   // 2.5 -> 2, 4.5 -> 4
    const CompareRow& empty = rows[1];
    EXPECT_EQ(empty.systems, 0);
    EXPECT_EQ(empty.worlds, 0);
    EXPECT_EQ(empty.population, 0);
    EXPECT_EQ(raceComparison(false)[0].population, 1700);
}

TEST_F(AnalysisTest, SectorFiguresStayInTheirSectorsAndCountGroundForcesOnce) {
    const long long rim = insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "Rim"}, {"Sector", 1}});
    const long long core = insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "Core"}, {"Sector", 1}});
    insert("AdminCommand", {{"RaceID", a}, {"ACDescription", "Fleet Command"}, {"Sector", 0}});
    auto s1 = build::system(db(), g).number(1)
                  .planet("T", {{"RaceID", a}, {"Population", 2.5}, {"RaceID2", a}, {"Population2", 2.5}})
                  .surveyedBy(a, "One", {{"SectorID", rim}}).insert();
    build::system(db(), g).number(2).surveyedBy(a, "Two", {{"SectorID", rim}}).insert();
    auto out = build::system(db(), g).number(3).surveyedBy(a, "Out").insert();
    build::system(db(), g).number(4).surveyedBy(a, "Empty core", {{"SectorID", core}}).insert();
    const long long pcf = insert("PCF", {{"Cost", 10.0}});
    insert("RacePCF", {{"RaceID", a}, {"PCFTypeID", pcf}, {"PlanetID", s1.planets[0]}, {"NumberPCF", 4.0}});
    const long long warship = shipClass(a, 3, 10, 2.0);
    const long long station = shipClass(a, 14, 50, 3.0);
    const long long active = 3;  // modifier 1
    const long long starving = 7;
    build::fleet(db(), a).at(s1.id).set("ReadinessID", active).ships(2, warship).ship(station).insert();
    build::fleet(db(), a).at(s1.id).set("ReadinessID", starving).ship(warship).insert();
    build::fleet(db(), a).at(out.id).set("ReadinessID", active).ship(warship).insert();
    insert("CFNTasks", {{"RaceID", a}, {"StartSystemID", s1.id}, {"CFNCost", 1.5}, {"ColCost", 2.0}});

    const SectorFigures f = sectorFigures(playerOf(a), RaceId(static_cast<int32_t>(a)), false);
    ASSERT_EQ(f.rows.size(), 2u);
    const SectorRow& coreRow = f.rows[0];
    EXPECT_EQ(coreRow.name, "Core");
    EXPECT_EQ(coreRow.systems, 1);
    EXPECT_EQ(coreRow.worlds, 0);
    EXPECT_EQ(coreRow.maintenance, 0.0);
    const SectorRow& r = f.rows[1];
    EXPECT_EQ(r.systems, 2);
    EXPECT_EQ(r.inhabitedSystems, 1);
    EXPECT_EQ(r.worlds, 2);
    EXPECT_EQ(r.population, 4);  // 2.5 -> 2, 4.5 -> 4
    EXPECT_EQ(r.ships, 4);        // the station and the starving fleet's ship too
    EXPECT_EQ(r.hullSpaces, 30);  // not the station
    EXPECT_DOUBLE_EQ(r.maintenance, 2 * 2.0 + 3.0 + 0.15 * 40);  // no upkeep out of supply
    EXPECT_DOUBLE_EQ(r.cfn, 3.5);
    EXPECT_DOUBLE_EQ(f.outsideMaintenance, 2.0);
}

}  // namespace
}  // namespace vt::test
