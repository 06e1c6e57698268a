// The racial system analysis figures: slots, populations, industry and income per system.
#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "universe/systemstats.h"
#include "support/access.h"

namespace vt::test {
namespace {

class SystemStatsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        insert("EnvValue", {{"EnvValueID", 900}, {"Value", 100.0}});
        insert("MinContent", {{"MinContentID", 900}, {"Value", 100.0}});
        gov = insert("GovType", {{"IM", 1.0}, {"MedIM", 2.0}, {"LargeIM", 3.0}, {"VLargeIM", 4.0}});
        r = build::race(db(), g).title("Us").govType(static_cast<int>(gov)).insert();
        other = build::race(db(), g).title("Them").govType(static_cast<int>(gov)).insert();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    Columns slot(long long race, double pop, double iu, Columns more = {}) {
        Columns c{{"RaceID", race}, {"Population", pop}, {"IU", iu}, {"EnvValueID", 900}, {"MinContentID", 900}};
        c.insert(c.end(), more.begin(), more.end());
        return c;
    }
    long long g = 0, gov = 0, r = 0, other = 0;
};

TEST(SlotIncomeRule, TechAsteroidsAndGovernmentSizes) {
    IncomeRule rule{0, 1, 2, 3, 4, false};
    EXPECT_NEAR(SlotIncome(rule, 30, 20, 100, 100, 5), 40.5, 1e-4);  // (30 + 15) x 0.9; belts need T > 0
    rule.TechLevel = 2;
    EXPECT_NEAR(SlotIncome(rule, 30, 10, 100, 100, 5), 40 * 1.2 * 1.5, 1e-3);
    rule.TechLevel = -2;
    EXPECT_NEAR(SlotIncome(rule, 500, 0, 100, 100, 0), 500 * 0.3 * 2, 1e-3);
    rule.TechLevel = -1;
    EXPECT_NEAR(SlotIncome(rule, 1000, 0, 100, 100, 0), 1000 * 0.6 * 3, 1e-2);
    EXPECT_NEAR(SlotIncome(rule, 2000, 0, 100, 100, 0), 2000 * 0.6 * 4, 1e-2);
    rule.FractionalPUOff = true;
    EXPECT_NEAR(SlotIncome(rule, 10.5, 0, 100, 100, 0), 10 * 0.6, 1e-4);
}

TEST_F(SystemStatsTest, RowsCountTheRacesSlotsAndSortByIncome) {
    auto rich = build::system(db(), g).number(1).set("AsteroidBelts", 2)
                    .planet("T", slot(r, 30, 20, {{"RaceID2", other}, {"AmalgamatedRaceID2", r}, {"Population2", 10.0},
                                                  {"IU2", 0.0}, {"GrowthPTU", 2.0}, {"BonusPTU", 1.5}}))
                    .planet("ST", slot(r, 0, 0))
                    .surveyedBy(r, "Rich").insert();
    auto poor = build::system(db(), g).number(2).planet("T", slot(r, 4, 1)).surveyedBy(r, "Poor").insert();
    auto held = build::system(db(), g).number(3)
                    .planet("T", slot(r, 50, 10, {{"OccupyingRaceID", other}}))
                    .surveyedBy(r, "Held").insert();
    auto theirs = build::system(db(), g).number(4).planet("T", slot(other, 80, 10, {{"OccupyingRaceID", r}}))
                      .surveyedBy(r, "Theirs").insert();
    insert("Moon", {{"PlanetID", poor.planets[0]}, {"RaceID", r}, {"Population", 6.0}, {"EnvValueID", 900},
                    {"MinContentID", 900}});
    const long long sector = insert("AdminCommand", {{"RaceID", r}, {"ACDescription", "Rim"}});
    db().execute("update RaceSysSurvey set SectorID = ? where SystemID = ?", {Variant(sector), Variant(poor.id)});

    const auto rows = CalculateSystemStats(spaceMaster(), RaceId(static_cast<int32_t>(r)));
    ASSERT_EQ(rows.size(), 2u);  // occupied-only and other races' systems are not listed
    const SystemStatsRow& a = rows[0];
    EXPECT_EQ(a.Name, "Rich");
    EXPECT_EQ(a.SystemID, SystemId(static_cast<int32_t>(rich.id)));
    EXPECT_EQ(a.Sector, "None");
    EXPECT_EQ(a.TypeT, 2);  // both slots of the T planet, one through amalgamation
    EXPECT_EQ(a.TypeST, 1); // an empty slot counts for the type
    EXPECT_EQ(a.AstBelts, 2);
    EXPECT_EQ(a.Populations, 2);
    EXPECT_FLOAT_EQ(a.Population, 40);
    EXPECT_DOUBLE_EQ(a.PTU, 3.5);
    EXPECT_FLOAT_EQ(a.IU, 15);
    EXPECT_NEAR(a.Income, (30 + 15) * 0.9 + 10 * 0.9, 1e-4);
    EXPECT_EQ(rows[1].Name, "Poor");
    EXPECT_EQ(rows[1].Sector, "Rim");
    EXPECT_EQ(rows[1].Populations, 2);  // the moon counts, but not for the planet types
    EXPECT_EQ(rows[1].TypeT, 1);
    EXPECT_NEAR(rows[1].Income, (4 + 1) * 0.9 + 6 * 0.9, 1e-4);
    (void)held;
    (void)theirs;
    EXPECT_TRUE(CalculateSystemStats(spaceMaster(), RaceId(static_cast<int32_t>(other))).empty());
}

TEST_F(SystemStatsTest, AMissingGovernmentIsAnErrorNotIncomeWithoutItsMultiplier) {
    build::system(db(), g).number(1).planet("T", slot(r, 30, 20)).surveyedBy(r, "Home").insert();
    db().execute("delete from GovType where GovTypeID = ?", {Variant(gov)});
    EXPECT_THROW(CalculateSystemStats(spaceMaster(), RaceId(static_cast<int32_t>(r))), VtError);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST(StatsSortRule, SameColumnReversesAndTextColumnsStartAToZ) {
    std::vector<SystemStatsRow> rows(3);
    rows[0].Name = "b"; rows[0].Income = 30; rows[0].TypeT = 1;
    rows[1].Name = "C"; rows[1].Income = 20; rows[1].TypeT = 3;
    rows[2].Name = "a"; rows[2].Income = 10; rows[2].TypeT = 2;
    auto names = [&] { return rows[0].Name + rows[1].Name + rows[2].Name; };
    StatsSort s;
    s.sortBy(10, rows);
    EXPECT_EQ(names(), "bCa");  // first click on income keeps largest first
    s.sortBy(10, rows);
    EXPECT_EQ(names(), "aCb");
    s.sortBy(3, rows);
    EXPECT_EQ(names(), "Cab");
    s.sortBy(1, rows);
    EXPECT_EQ(names(), "Cab");  // case-sensitive: capitals first
    s.sortBy(1, rows);
    EXPECT_EQ(names(), "baC");
    StatsSort fresh;
    fresh.sortBy(0, rows);  // the rank column first reverses the order
    EXPECT_EQ(names(), "Cab");
}

}  // namespace
}  // namespace vt::test
