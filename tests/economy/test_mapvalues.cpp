// The system mapping window's figures: the default race's production value and population in a
// system, and the population it occupies with that population's income value.
#include "economy/mapvalues.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class MapValuesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        me = build::race(db(), g).title("Me").govType(7).techLevel(2).insert();   // MedIM 1.1
        them = build::race(db(), g).title("Them").govType(15).techLevel(1).insert();  // 1, 1.05, 1.1, 1.15
    }
    // A habitable world of normal minerals (factor 100).
    long long system(int belts, test::Columns planet, test::Columns moon = {}) {
        planet.push_back({"EnvValueID", 1});
        planet.push_back({"MinContentID", 3});
        auto s = build::system(db(), g).set("AsteroidBelts", belts).planet("T", planet).insert();
        if (!moon.empty()) {
            moon.push_back({"PlanetID", s.planets[0]});
            moon.push_back({"EnvValueID", 1});
            moon.push_back({"MinContentID", 3});
            insert("Moon", moon);
        }
        return s.id;
    }
    long long g = 0, me = 0, them = 0;
};

TEST_F(MapValuesTest, TheWorkedSlotWithAndWithoutFractionalPopulation) {
    const long long s = system(1, {{"RaceID", me}, {"Population", 450.5}, {"IU", 300.0}});
    MapValue v = CalculateGSV(SystemId(s), RaceId(me), 2, false);
    EXPECT_FLOAT_EQ(static_cast<float>(v.gsv), 981.189f);
    EXPECT_FLOAT_EQ(v.pop, 450.5f);
    v = CalculateGSV(SystemId(s), RaceId(me), 2, true);
    EXPECT_FLOAT_EQ(static_cast<float>(v.gsv), 980.463f);
    EXPECT_FLOAT_EQ(v.pop, 450.5f);
}

TEST_F(MapValuesTest, SizeBandsTechLevelsAndWhichSlotsCount) {
    // TL 1, no belts, no industry: the value is P x 1.1 x the band's multiplier of government 15.
    const std::pair<double, double> bands[] = {{400.5, 1}, {401, 1.05}, {800.9, 1.05}, {801, 1.1}, {1600.5, 1.1}, {1601, 1.15}};
    for (const auto& [pop, m] : bands) {
        const long long s = system(0, {{"RaceID", them}, {"Population", pop}});
        EXPECT_NEAR(CalculateGSV(SystemId(s), RaceId(them), 1, false).gsv, pop * 1.1 * m, pop * 1e-6) << pop;
    }
    // Tech level 0 takes 0.9 and ignores belts; 1 with two belts adds a tenth then a fifth.
    const long long belts = system(2, {{"RaceID", me}, {"Population", 100.0}});
    EXPECT_NEAR(CalculateGSV(SystemId(belts), RaceId(me), 0, false).gsv, 100 * 0.9 * 1.1, 1e-3);
    EXPECT_NEAR(CalculateGSV(SystemId(belts), RaceId(me), 1, false).gsv, 100 * 1.1 * 1.2 * 1.1, 1e-3);
    EXPECT_NEAR(CalculateGSV(SystemId(belts), RaceId(me), -3, false).gsv, 100 * 0.7 * 1.1, 1e-3);

    // Amalgamated into me counts in full; mine occupied by them adds population only; theirs
    // occupied by me counts for nothing here.
    const long long mixed = system(0, {{"RaceID", them}, {"AmalgamatedRaceID", me}, {"Population", 100.0},
                                       {"RaceID2", me}, {"OccupyingRaceID2", them}, {"Population2", 50.0}},
                                   {{"RaceID", them}, {"OccupyingRaceID", me}, {"Population", 70.0}});
    const MapValue v = CalculateGSV(SystemId(mixed), RaceId(me), 2, false);
    EXPECT_FLOAT_EQ(v.pop, 150.0f);
    EXPECT_NEAR(v.gsv, 100 * 1.2 * 1.1, 1e-3);
    EXPECT_EQ(CalculateGSV(SystemId(system(0, {{"RaceID", them}, {"Population", 10.0}})), RaceId(me), 2, false).pop, 0);
}

TEST_F(MapValuesTest, OccupationUsesTheOwnersTechAndGovernment) {
    // The worked example: P 300, IU 200, owner at TL 2, one belt; government 15's IM is 1.
    db().execute("update Race set TechLevel = 2 where RaceID = ?", {Variant(them)});
    const long long s = system(1, {{"RaceID", them}, {"OccupyingRaceID", me}, {"Population", 300.0}, {"IU", 200.0}},
                               {{"RaceID", them}, {"RaceID2", me}, {"OccupyingRaceID2", me}, {"Population2", 401.0}});
    const MapValue v = CalculateOccupation(SystemId(s), RaceId(me), false);
    EXPECT_FLOAT_EQ(v.pop, 701.0f);
    // The moon's second slot is mine: my TL 2 and government 7's MedIM 1.1.
    EXPECT_NEAR(v.gsv, 594 + 401 * 1.2 * 1.1 * 1.1, 1e-2);
    // Tech level below 0 is a tenth per level: TL -2 gives 0.8.
    db().execute("update Race set TechLevel = -2 where RaceID = ?", {Variant(them)});
    const long long t = system(3, {{"RaceID", them}, {"OccupyingRaceID", me}, {"Population", 100.0}});
    EXPECT_NEAR(CalculateOccupation(SystemId(t), RaceId(me), false).gsv, 80, 1e-3);
    EXPECT_EQ(CalculateOccupation(SystemId(t), RaceId(them), false).pop, 0);
}

TEST_F(MapValuesTest, AMissingGovernmentIsToldOnceAndLeavesTheModifierOut) {
    db().execute("update Race set GovTypeID = 999 where RaceID = ?", {Variant(me)});
    const long long s = system(0, {{"RaceID", me}, {"Population", 100.0}, {"RaceID2", me}, {"Population2", 100.0}});
    bool missing = false;
    EXPECT_NEAR(CalculateGSV(SystemId(s), RaceId(me), 1, false, &missing).gsv, 220, 1e-3);
    EXPECT_TRUE(missing);
}

}  // namespace
}  // namespace vt::economy
