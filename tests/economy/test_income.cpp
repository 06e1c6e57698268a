// Production and occupation income of systems, and their monthly store.
#include <cmath>

#include "core/db/variant.h"
#include "core/monthrun.h"
#include "core/rounding.h"
#include "economy/income.h"
#include "races/systemknowledge.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

TEST(SlotValue, WorkedExampleAtEachTechLevelBand) {
    const Body body{100, 2, 2, false};
    Industry race{5, true, 1.2, 1.5, 2, 3};
    EXPECT_FLOAT_EQ(slotValue(body, 500, 300, race, false), 702);
    race.techLevel = 0;
    EXPECT_FLOAT_EQ(slotValue(body, 500, 300, race, false), 351);
    race.techLevel = -2;
    EXPECT_FLOAT_EQ(slotValue(body, 500, 300, race, false), 117);
    // Occupied moons take the plain multiplier whatever their size.
    race.techLevel = -1;
    EXPECT_FLOAT_EQ(slotValue(Body{100, 2, 2, true}, 500, 300, race, false, Band::IMOnly), 187.2f);
}

TEST(SlotValue, TechFactorsSizeBandsAndIndustryCap) {
    const Body body{100, 1, 3, false};
    const Industry base{0, true, 1, 2, 3, 4};
    // PU 100, IU 0: r = 1, p = 1 before the tech step.
    const struct {
        int tl;
        double expected;
    } tech[] = {{-3, 0.7}, {-2, 0.3}, {-1, 0.6}, {0, 0.9}, {1, 1.1 * 1.3}, {5, 1.5 * 1.3}};
    for (const auto& t : tech) {
        Industry r = base;
        r.techLevel = t.tl;
        EXPECT_NEAR(slotValue(body, 100, 0, r, false), t.expected, 1e-5) << "TL " << t.tl;
    }
    const struct {
        double pu;
        double multiplier;
    } bands[] = {{400.5, 1}, {401, 2}, {800.9, 2}, {801, 3}, {1600.5, 3}, {1601, 4}};
    for (const auto& b : bands)  // TL 0 and no industry: p = pu / 100 * 0.9
        EXPECT_NEAR(slotValue(body, b.pu, 0, base, false), static_cast<float>(static_cast<float>(b.pu / 100) * 0.9f) * b.multiplier, 1e-3)
            << b.pu;
    Industry one{1, true, 1, 1, 1, 1};
    const Body flat{100, 1, 0, false};
    EXPECT_FLOAT_EQ(slotValue(flat, 200, 120, one, false), static_cast<float>((2 + 100) * 1.1));
    EXPECT_FLOAT_EQ(slotValue(flat, 200, 80, one, false), static_cast<float>((2 + 80) * 1.1));
    // Whole population only in the first product; the industry cap still uses the fraction.
    EXPECT_FLOAT_EQ(slotValue(flat, 150.7, 100, one, true), static_cast<float>(static_cast<float>(1.5 + 75.35) * 1.1));
}

// Banker's rounding where whole numbers are kept; the game's Round takes a half down.
TEST(Rounding, HalfEvenAgainstRoundHalfDown) {
    const struct {
        double v;
        double even, round0;
    } cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -3}, {2.51, 3, 3}, {120.5, 120, 120}, {0.5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.v), c.even) << c.v;
        EXPECT_EQ(Round(static_cast<float>(c.v), 0), c.round0) << c.v;
    }
    EXPECT_DOUBLE_EQ(Round(0.25f, 1), 0.2);
    EXPECT_NEAR(Round(0.26f, 1), 0.3, 1e-9);
}

class SystemIncome : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        gov = insert("GovType", {{"GovName", "Test"}, {"IM", 1.2}, {"MedIM", 1.5}, {"LargeIM", 2.0}, {"VLargeIM", 3.0}});
        occupier = build::race(db(), gameID).title("Occupier").govType(gov).techLevel(5).insert();
        occupied = build::race(db(), gameID).title("Occupied").govType(gov).techLevel(-1).insert();
        env = insert("EnvValue", {{"Description", "Test"}, {"Value", 100}});
        min = insert("MinContent", {{"Description", "Test"}, {"Value", 2.0}});
        auto s = build::system(db(), gameID)
                     .set("AsteroidBelts", 2)
                     .planet("T", {{"EnvValueID", env}, {"MinContentID", min}})
                     .surveyedBy(occupier, "Held")
                     .surveyedBy(occupied, "Home")
                     .insert();
        sys = s.id;
        planet = s.planets[0];
    }
    long long gameID = 0, gov = 0, occupier = 0, occupied = 0, env = 0, min = 0, sys = 0, planet = 0;
};

TEST_F(SystemIncome, OccupiedSlotEarnsTheOccupierOnly) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300, OccupyingRaceID = ? WHERE PlanetID = ?",
                 {occupied, occupier, planet});
    insert("Moon", {{"PlanetID", planet}, {"EnvValueID", env}, {"MinContentID", min}, {"RaceID2", occupied},
                    {"Population2", 500.0}, {"IU2", 300.0}, {"OccupyingRaceID2", occupier}});
    double pop = -1;
    EXPECT_DOUBLE_EQ(CalculateSystemIncome(SystemId(sys), RaceId(occupied), pop), 0);
    EXPECT_DOUBLE_EQ(pop, 1000);
    // Planet slot in the middle band: 234; the moon slot at the plain multiplier: 187.2.
    EXPECT_NEAR(CalculateSystemOccupationIncome(SystemId(sys), RaceId(occupier)), 234 + 187.2, 1e-4);
    EXPECT_DOUBLE_EQ(CalculateSystemOccupationIncome(SystemId(sys), RaceId(occupied)), 0);
}

TEST_F(SystemIncome, AmalgamatedSlotCountsWithTheCreditedRace) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300, AmalgamatedRaceID = ? WHERE PlanetID = ?",
                 {occupied, occupier, planet});
    double pop = 0;
    EXPECT_FLOAT_EQ(static_cast<float>(CalculateSystemIncome(SystemId(sys), RaceId(occupier), pop)), 702);
    EXPECT_DOUBLE_EQ(pop, 500);
    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {occupier});
    EXPECT_DOUBLE_EQ(CalculateSystemIncome(SystemId(sys), RaceId(occupier), pop), 0);
    EXPECT_DOUBLE_EQ(pop, 0);
}

TEST_F(SystemIncome, MonthlyStoreMatchesTheCalculationAndFallsToZero) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300, RaceID2 = ?, Population2 = 80, IU2 = 10,"
                 " OccupyingRaceID2 = ? WHERE PlanetID = ?",
                 {occupier, occupied, occupier, planet});
    // A race of another game keeps its figure, stale as it is: the month is the current game's.
    const long long otherGame = build::game(db()).insert();
    const long long stranger = build::race(db(), otherGame).title("Stranger").govType(gov).techLevel(5).insert();
    db().execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, ProductionIncome, OccupationIncome) VALUES (?, ?, 7, 3)", {stranger, sys});
    UpdateSystemIncomes();
    EXPECT_DOUBLE_EQ(GetSystemIncome(SystemId(sys), RaceId(stranger)), 7);
    EXPECT_DOUBLE_EQ(GetSystemOccupationIncome(SystemId(sys), RaceId(stranger)), 3);
    double pop = 0;
    EXPECT_DOUBLE_EQ(GetSystemIncome(SystemId(sys), RaceId(occupier)), CalculateSystemIncome(SystemId(sys), RaceId(occupier), pop));
    EXPECT_DOUBLE_EQ(GetSystemOccupationIncome(SystemId(sys), RaceId(occupier)), CalculateSystemOccupationIncome(SystemId(sys), RaceId(occupier)));
    EXPECT_GT(GetSystemOccupationIncome(SystemId(sys), RaceId(occupier)), 0);

    // The world is lost: the stored figures follow it down to 0.
    db().execute("UPDATE Planet SET RaceID = 0, Population = 0, IU = 0, RaceID2 = 0, Population2 = 0, OccupyingRaceID2 = 0");
    UpdateSystemIncomes();
    EXPECT_DOUBLE_EQ(GetSystemIncome(SystemId(sys), RaceId(occupier)), 0);
    EXPECT_DOUBLE_EQ(GetSystemOccupationIncome(SystemId(sys), RaceId(occupier)), 0);
}

// The month's step keeps its reading of the survey rows with the incomes it wrote put into it:
// the reading stands and holds what a fresh read of the table gives, the incomes added included.
TEST_F(SystemIncome, TheMonthsReadingHoldsTheIncomesAsWritten) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300, RaceID2 = ?, Population2 = 80, IU2 = 10,"
                 " OccupyingRaceID2 = ? WHERE PlanetID = ?",
                 {occupier, occupied, occupier, planet});
    db().execute("UPDATE RaceSysSurvey SET ProductionIncome = 7, OccupationIncome = 0.1");
    month::Readings readings;
    UpdateMonthIncomes(&readings);
    const auto kept = readings.find<SystemKnowledge>();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->standsFor(db()));
    const auto fresh = SystemKnowledge::read(db());
    ASSERT_EQ(kept->rows.size(), fresh->rows.size());
    for (size_t i = 0; i < fresh->rows.size(); ++i) {
        const SystemKnowledge::Row &k = kept->rows[i], &f = fresh->rows[i];
        EXPECT_EQ(k.Row, f.Row);
        EXPECT_EQ(k.ProductionIncome, f.ProductionIncome) << k.RaceID;
        EXPECT_EQ(k.OccupationIncome, f.OccupationIncome) << k.RaceID;
        EXPECT_EQ(k.Own, f.Own) << k.RaceID;
    }
    EXPECT_GT(fresh->rows[0].Own + fresh->rows[1].Own, 8) << "the incomes were written anew";
}

}  // namespace
}  // namespace vt::economy
