// One population's figures set by hand, with the IU change charged to the paying race.
#include "core/rules/catalogue.h"
#include "economy/modifyplanet.h"
#include "economy/populations.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class ModifyPlanet : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(3);
        race = build::race(db(), gameID).title("Terrans").set("GovTypeID", 1).insert();
        occupier = build::race(db(), gameID).title("Valdari").insert();
        // A world the population grid lists: its environment and minerals have their rows.
        const long long env = insert("EnvValue", {{"Description", "Habitable"}, {"Value", 100}});
        const long long min = insert("MinContent", {{"Description", "Rich"}, {"Value", 80.0}});
        auto s = build::system(db(), gameID).planet("T", {{"EnvValueID", env}, {"MinContentID", min}}).insert();
        planet = s.planets[0];
        db().execute("UPDATE Planet SET RaceID = ?, Population = 40, IU = 10, RaceID2 = ?, Population2 = 8, IU2 = 2 WHERE PlanetID = ?",
                     {race, race, planet});
        insert("EconomicTurns", {{"RaceID", race}, {"Industry", 0.0}});
        insert("EconomicTurns", {{"RaceID", occupier}, {"Industry", 0.0}});
        // The world is benign to the race: its Max Pop is the rules' for that environment.
        db().execute("UPDATE Race SET HI3 = 1 WHERE RaceID = ?", {race});
        db().execute("UPDATE Planet SET HabIndex = 3 WHERE PlanetID = ?", {planet});
        const auto u = populationRowUpdate(test::spaceMaster(), RaceId(static_cast<int32_t>(race)), "P", static_cast<int32_t>(planet));
        ASSERT_TRUE(u.row);
        environment = u.row->cells[kPopEnvironment];
    }
    double industry(long long r) { return db().scalar("SELECT Industry FROM EconomicTurns WHERE RaceID = ?", {r}).toDouble(); }
    // Saves with the rules giving the slot's environment a maximum of `maxPop`.
    CommandResult save(const std::string& type, SlotFigures f, int maxPop = 100, const RaceAccess& a = test::spaceMaster()) {
        db().execute("UPDATE PopulationLevel SET MaxPU = ? WHERE PlanetDesc = ?", {maxPop, environment});
        reloadRules();
        SaveSlotFigures c{a, type, BodyId::of(type, static_cast<int32_t>(planet)), f};
        return run(c);
    }
    std::string environment;
    long long gameID = 0, race = 0, occupier = 0, planet = 0;
};

TEST_F(ModifyPlanet, IUChangesAreChargedAndRefundedToThePayingRace) {
    ASSERT_TRUE(save("P", {40, 15, 1.5, 0}));
    EXPECT_DOUBLE_EQ(industry(race), 150);
    ASSERT_TRUE(save("P", {40, 10, 0, 0}));
    EXPECT_DOUBLE_EQ(industry(race), 0);
    ASSERT_TRUE(save("P", {40, 10, 0, 0}));
    EXPECT_DOUBLE_EQ(industry(race), 0);

    // The occupier pays; the second slot is written alone.
    db().execute("UPDATE Planet SET OccupyingRaceID = ? WHERE PlanetID = ?", {occupier, planet});
    ASSERT_TRUE(save("P", {40, 12, 0, 0}));
    EXPECT_DOUBLE_EQ(industry(occupier), 60);
    ASSERT_TRUE(save("P2", {12.25, 2.5, 0, 0}));
    const auto f = readSlotFigures("P2", static_cast<int32_t>(planet));
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->population, 12.3);
    EXPECT_DOUBLE_EQ(f->iu, 3);
    EXPECT_DOUBLE_EQ(readSlotFigures("P", static_cast<int32_t>(planet))->iu, 12);
    EXPECT_DOUBLE_EQ(industry(race), 30);

    // Turn 0 and the starting turn charge nothing.
    setCurrentGameTurn(0);
    ASSERT_TRUE(save("P2", {12.3, 6, 0, 0}));
    EXPECT_DOUBLE_EQ(industry(race), 30);
    setCurrentGameTurn(3);
    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    ASSERT_TRUE(save("P2", {12.3, 1, 0, 0}));
    EXPECT_DOUBLE_EQ(industry(race), 30);
}

TEST_F(ModifyPlanet, RefusedFiguresChangeNothing) {
    struct Case {
        SlotFigures f;
        int maxPop;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{{{100.1, 0, 0, 0}, 100, "This planet has a maximum population of 100"},
                                           {{100.04, 0, 0, 0}, 100, "This planet has a maximum population of 100"},
                                           {{1, 0, 0, 0}, 0, "This planet has a maximum population of 0"},
                                           {{7, 4, 0, 0}, 100, kIUOverHalf},
                                           {{-5, -3, 0, 0}, 100, kNegativeFigures},
                                           {{-5, 0, 0, 0}, 100, kIUOverHalf},  // below 0 even no IU exceed half of it
                                           {{10, 2, -1, 0}, 100, kNegativeFigures}}) {
        EXPECT_EQ(save("P", c.f, c.maxPop).refusal, c.message);
    }
    EXPECT_DOUBLE_EQ(readSlotFigures("P", static_cast<int32_t>(planet))->population, 40);
    EXPECT_DOUBLE_EQ(industry(race), 0);
    // Exactly at the limits is accepted.
    EXPECT_TRUE(save("P", {7, 3.5, 0, 0}, 7));
    // PTU beyond a thousand million are stored as typed.
    ASSERT_TRUE(save("P", {7, 3, 2e9, 1e300}, 7));
    const auto stored = readSlotFigures("P", static_cast<int32_t>(planet));
    EXPECT_EQ(stored->growth, 2e9);
    EXPECT_EQ(stored->bonus, 1e300);
}

// Setting figures by hand is the referee's: the population's own player is refused, and so is
// the Space Master once the mode has gone off.
TEST_F(ModifyPlanet, OnlyTheSpaceMasterSetsFigures) {
    EXPECT_EQ(save("P", {2400, 1200, 0, 0}, 3000, test::playerOf(race)).refusal, kFiguresOnlySpaceMaster);
    const RaceAccess referee = test::spaceMaster();
    setSpaceMasterMode(false);
    EXPECT_EQ(save("P", {2400, 1200, 0, 0}, 3000, referee).refusal, kFiguresOnlySpaceMaster);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Population + IU FROM Planet WHERE PlanetID = ?", {planet}).toDouble(), 50);
    EXPECT_DOUBLE_EQ(industry(race), 0);
}

}  // namespace
}  // namespace vt::economy
