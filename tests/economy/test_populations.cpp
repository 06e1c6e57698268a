// The population grid: the figures of a population, the race's totals, the sort orders and the
// race's saved sort.
#include "core/rules/catalogue.h"
#include "economy/populations.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Populations : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        gov = insert("GovType", {{"GovName", "Test"}, {"IM", 1.0}, {"MedIM", 1.2}, {"LargeIM", 2.0}, {"VLargeIM", 3.0}});
        reloadRules();
        race = build::race(db(), gameID).title("Terrans").govType(static_cast<int>(gov)).techLevel(2).set("HI3", 1).insert();
        full = insert("EnvValue", {{"Description", "Habitable"}, {"Value", 100}});
        rich = insert("MinContent", {{"Description", "Rich"}, {"Value", 80.0}});
        auto s = build::system(db(), gameID)
                     .set("AsteroidBelts", 3)
                     .planet("T", {{"EnvValueID", full}, {"MinContentID", rich}, {"HabIndex", 3}, {"Name", "Sol III"}})
                     .planet("J", {{"EnvValueID", full}, {"MinContentID", rich}, {"Name", "Sol V"}})
                     .surveyedBy(race, "Sol")
                     .insert();
        sys = s.id;
        home = s.planets[0];
        giant = s.planets[1];
    }
    long long gameID = 0, gov = 0, race = 0, full = 0, rich = 0, sys = 0, home = 0, giant = 0;
};

TEST_F(Populations, FiguresOfAWorldAndTheRacesTotals) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300, GrowthPTU = 2.37, BonusPTU = 4 WHERE PlanetID = ?", {race, home});
    insert("PlanetName", {{"RaceID", race}, {"PlanetID", home}, {"PlanetName", "New Terra"}});
    db().execute("UPDATE Planet SET RaceID2 = ?, Population2 = 40, IU2 = 10, OccupyingRaceID2 = 99 WHERE PlanetID = ?", {race, giant});
    const long long asteroid = insert("Moon", {{"PlanetID", giant}, {"Type", "Ast"}, {"EnvValueID", full}, {"MinContentID", rich}, {"RaceID", race},
                                              {"Population", 2000.0}, {"IU", 0.0}, {"Name", "Rock"}});

    const PopulationGrid g = populationGrid(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), false, true);
    ASSERT_EQ(g.rows.size(), 2u);  // the asteroid colony makes no row but counts
    const PopulationRow& r = g.rows[0];
    EXPECT_EQ(r.cells[kPopSystem], "Sol");
    EXPECT_EQ(r.cells[kPopBody], "New Terra");
    EXPECT_EQ(r.cells[kPopEnvironment], "Benign");  // a T world at an index the race lives on
    EXPECT_EQ(r.cells[kPopValue], "80%");
    EXPECT_EQ(r.cells[kPopGPV], "1216.80");
    EXPECT_EQ(r.cells[kPopGrowth], "2.4");
    EXPECT_EQ(r.cells[kPopBodyType], "P");
    EXPECT_EQ(r.bodyID, home);
    EXPECT_FALSE(r.hidden);
    const PopulationRow& occupied = g.rows[1];
    EXPECT_EQ(occupied.cells[kPopBodyType], "P2");
    EXPECT_EQ(occupied.colour, NameColour::Red);
    EXPECT_FALSE(occupied.counted);
    EXPECT_EQ(occupied.cells[kPopEnvironment], "");  // "Habitable" on a world neither T nor ST
    EXPECT_FALSE(occupied.hidden);                    // only first slots of other types are hidden
    // Rock: (1600 + 0) x 1.2 x 1.3 at the plain multiplier.
    EXPECT_NEAR(g.production, 1216.8 + 1600 * 1.2 * 1.3, 1e-2);
    EXPECT_EQ(g.population, 2540);

    const PopulationGrid withMoons = populationGrid(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), true, false);
    ASSERT_EQ(withMoons.rows.size(), 3u);
    EXPECT_EQ(withMoons.rows[0].cells[kPopMaxPop], "16");
    EXPECT_EQ(withMoons.rows[0].bodyID, asteroid);

    // The one-row update counts the races populations wherever they stand.
    db().execute("DELETE FROM RaceSysSurvey WHERE RaceID = ?", {race});
    const PopulationUpdate u = populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(home));
    ASSERT_TRUE(u.row);
    EXPECT_EQ(u.row->cells[kPopGPV], "1216.80");
    EXPECT_EQ(u.population, 2540);
    EXPECT_FALSE(populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "p", static_cast<int32_t>(home)).row);

    // The shown row takes the figures and keeps the cells the update does not rewrite.
    PopulationRow shown = r;
    db().execute("UPDATE Planet SET OccupyingRaceID = 99, Population = 600 WHERE PlanetID = ?", {home});
    applyPopulationUpdate(shown, *populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(home)).row);
    EXPECT_EQ(shown.cells[kPopSystem], "Sol");
    EXPECT_EQ(shown.cells[kPopBody], "New Terra");
    EXPECT_EQ(shown.cells[kPopEnvironment], "Benign");
    EXPECT_EQ(shown.cells[kPopBodyType], "P");
    EXPECT_EQ(shown.cells[kPopPopulation], "600");
    // A figure grown in single precision shows as meant, not as "2141.19995117188" nor "2055.6001".
    const struct {
        float pu, iu;
        const char *puText, *iuText;
    } singles[] = {{2141.2f, 35.7f, "2141.2", "35.7"}, {2055.6f, 100, "2055.6", "100"}, {3187.45f, 1234.5f, "3187.45", "1234.5"},
                   {12345678, 0.25f, "12345678", "0.25"}};
    for (const auto& c : singles) {
        db().execute("UPDATE Planet SET Population = ?, IU = ? WHERE PlanetID = ?", {static_cast<double>(c.pu), static_cast<double>(c.iu), home});
        applyPopulationUpdate(shown, *populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(home)).row);
        EXPECT_EQ(shown.cells[kPopPopulation], c.puText);
        EXPECT_EQ(shown.cells[kPopIU], c.iuText);
    }
    db().execute("UPDATE Planet SET Population = 600 WHERE PlanetID = ?", {home});
    applyPopulationUpdate(shown, *populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(home)).row);
    EXPECT_EQ(shown.colour, NameColour::Red);
    EXPECT_FALSE(shown.counted);
}

// The one-row update's own example: a planet of 500 PU and an occupied moon of 40 PU. The
// planet's row shows 1216.80 in a black name; the moon's 46.80 is worked out but not counted.
TEST_F(Populations, RowUpdateOfAPlanetBesideAnOccupiedMoon) {
    const long long half = insert("EnvValue", {{"Description", "Hostile"}, {"Value", 50}});
    const long long full100 = insert("MinContent", {{"Description", "Very Rich"}, {"Value", 100.0}});
    db().execute("UPDATE Planet SET RaceID = ?, Population = 500, IU = 300 WHERE PlanetID = ?", {race, home});
    const long long moon = insert("Moon", {{"PlanetID", giant}, {"Type", "T"}, {"EnvValueID", half}, {"MinContentID", full100}, {"RaceID", race},
                                          {"Population", 40.0}, {"IU", 10.0}, {"OccupyingRaceID", 99}, {"Name", "Luna"}});
    const PopulationUpdate planet = populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(home));
    ASSERT_TRUE(planet.row);
    EXPECT_EQ(planet.row->cells[kPopGPV], "1216.80");
    EXPECT_EQ(planet.row->colour, NameColour::Default);
    EXPECT_NEAR(planet.production, 1216.8, 1e-3);
    EXPECT_EQ(planet.population, 540);
    const PopulationUpdate occupied = populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "M", static_cast<int32_t>(moon));
    ASSERT_TRUE(occupied.row);
    EXPECT_EQ(occupied.row->cells[kPopGPV], "46.80");
    EXPECT_EQ(occupied.row->colour, NameColour::Red);
    EXPECT_FALSE(occupied.row->counted);
    EXPECT_NEAR(occupied.production, 1216.8, 1e-3);
}

TEST_F(Populations, PopulationTotalRoundsHalfEvenAfterEachSlot) {
    db().execute("UPDATE Planet SET RaceID = ?, Population = 1.5, RaceID2 = ?, Population2 = 1.5 WHERE PlanetID = ?", {race, race, home});
    EXPECT_EQ(populationGrid(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), true, false).population, 4);
    db().execute("UPDATE Planet SET Population = 0.5, Population2 = 0.5 WHERE PlanetID = ?", {home});
    db().execute("UPDATE Planet SET RaceID = ?, Population = 0.5 WHERE PlanetID = ?", {race, giant});
    EXPECT_EQ(populationGrid(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), true, false).population, 0);
}

TEST_F(Populations, SortOrdersAndTheSavedSort) {
    std::vector<PopulationRow> rows(3);
    const char* names[] = {"beta", "Alpha", "alpha"};
    const char* pops[] = {"10", "300", "25.5"};
    for (int i = 0; i < 3; ++i) {
        rows[i].cells[kPopBody] = names[i];
        rows[i].cells[kPopPopulation] = pops[i];
        rows[i].cells[kPopValue] = std::string(pops[i]) + "%";
    }
    auto order = [&](int column) {
        std::string out;
        for (const auto& r : rows) out += r.cells[column] + " ";
        return out;
    };
    sortPopulationRows(rows, kPopBody, true);
    EXPECT_EQ(order(kPopBody), "Alpha alpha beta ");  // case-sensitive: upper case first
    sortPopulationRows(rows, kPopPopulation, true);
    EXPECT_EQ(order(kPopPopulation), "300 25.5 10 ");
    sortPopulationRows(rows, kPopValue, false);
    EXPECT_EQ(order(kPopValue), "10% 25.5% 300% ");

    EXPECT_FALSE(savedSort(test::spaceMaster(), RaceId(static_cast<int32_t>(race))));
    SaveSortType first{test::spaceMaster(), RaceId(static_cast<int32_t>(race)), 0, true};  // the first column is restored like any other
    ASSERT_TRUE(run(first));
    EXPECT_EQ(savedSort(test::spaceMaster(), RaceId(static_cast<int32_t>(race))), (std::pair{0, true}));
    SaveSortType gpv{test::spaceMaster(), RaceId(static_cast<int32_t>(race)), kPopGPV, false};
    ASSERT_TRUE(run(gpv));
    EXPECT_EQ(savedSort(test::spaceMaster(), RaceId(static_cast<int32_t>(race))), (std::pair{static_cast<int>(kPopGPV), false}));
}

}  // namespace
}  // namespace vt::economy
