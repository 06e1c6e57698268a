#include "core/dice.h"
#include "gen_support.h"

namespace vt::test {
namespace {

class PlanetTest : public GenTest {
protected:
    SystemGenerator g;
    void SetUp() override {
        GenTest::SetUp();
        g.rules = GenerationRules::load();
        g.rulesLoaded = true;
    }
    StarTypeRow star(int rocky, int gas, int bioStart, int bioEnd, int maxOrbit) {
        StarTypeRow t;
        t.StarTypeID = StarTypeId(3);
        t.Rocky = rocky;
        t.Gas = gas;
        t.BioStart = bioStart;
        t.BioEnd = bioEnd;
        t.MaxOrbit = maxOrbit;
        t.PlanetsPossible = 1;
        return t;
    }
};

TEST_F(PlanetTest, BinaryBandEmptiesOrbitsAndMakesBelts) {
    // Orbits 1, 3, 7, 13, 22, ...; the companion at 40 empties 14 and beyond and turns 10..13 into belts.
    dice::script({1, 1, /* gas giant at 7 spares orbit 3: */ 50});
    StarPlan s;
    g.generatePlanets(s, star(3, 7, 1, 3, 60), 40, false);
    std::vector<std::string> names;
    for (const auto& p : s.planets)
        if (p.TwinDistance == 0) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Planet A-1", "Planet A-2", "Planet A-3", "Asteroids A-1"}));
    EXPECT_EQ(s.planets[2].Type, "G");
    EXPECT_EQ(s.planets[3].Type, "Ast");
    EXPECT_EQ(s.planets[3].Order, 4);
    EXPECT_EQ(s.planets[3].Distance, 13);
    EXPECT_EQ(g.plan().AsteroidBelts, 1);
    // A belt at 13 breaks into twelve fragments, every one "Ast" at distance 0 with its number as radian.
    ASSERT_EQ(s.planets[3].moons.size(), 12u);
    EXPECT_EQ(s.planets[3].moons[11].Name, "Asteroid 12A");
    EXPECT_EQ(s.planets[3].moons[11].Radian, 12);
    EXPECT_EQ(s.planets[3].moons[0].EnvValueID, EnvValueId(4));
    EXPECT_EQ(s.planets[3].NumMoons, 0);
}

TEST_F(PlanetTest, GasGiantShattersThePlanetInsideOnTwentyOrLess) {
    for (int roll : {20, 21}) {
        dice::clearScript();
        dice::script({1, 1, roll});
        StarPlan s;
        SystemGenerator fresh;
        fresh.rules = g.rules;
        fresh.rulesLoaded = true;
        fresh.generatePlanets(s, star(3, 7, 1, 3, 10), 0, true);
        ASSERT_GE(s.planets.size(), 3u);
        EXPECT_EQ(s.planets[1].Type == "Ast", roll == 20) << roll;
        EXPECT_EQ(s.planets[1].Name, roll == 20 ? "Asteroids B-1" : "Planet B-2");
        EXPECT_EQ(s.planets[2].Name, roll == 20 ? "Planet B-2" : "Planet B-3");
    }
}

TEST_F(PlanetTest, StarBeyondItsMaxOrbitHasNoPlanetsAndSmallLayoutNamesWithoutPrefix) {
    dice::script({5});
    StarPlan s;
    g.generatePlanets(s, star(3, 7, 1, 3, 4), 0, false);
    EXPECT_TRUE(s.planets.empty());
    SystemGenerator small(SystemLayout::Small);
    small.rules = g.rules;
    small.rulesLoaded = true;
    dice::clearScript();
    dice::script({1, 1, 50});
    StarPlan t;
    small.generatePlanets(t, star(3, 7, 1, 3, 60), 0, false);
    EXPECT_EQ(t.planets[0].Name, "Planet #1");
}

TEST_F(PlanetTest, OrbitLabelsCountBeltsAndSkipEmptyOrbits) {
    PlanetRecords r{};
    for (auto& x : r) x.NoPlanet = true;
    const char* types[] = {"T", "O2", "Ast", "G"};
    for (int i = 0; i < 4; ++i) {
        r[i].NoPlanet = false;
        r[i].PlanetType = types[i];
    }
    EXPECT_EQ(orbitLabel(r, 0), "Planet #1");
    EXPECT_EQ(orbitLabel(r, 2), "Asteroids #1");
    EXPECT_EQ(orbitLabel(r, 3), "Planet #3");
    r[1].NoPlanet = true;
    r[2].PlanetType = "I";
    EXPECT_EQ(orbitLabel(r, 2), "Planet #3");
}

TEST_F(PlanetTest, NativePopulationsAtTheirFloorAndCap) {
    struct Case {
        int kind;       // Civilization row
        int r2;         // population roll
        int multiplier, addition, popSizeMod;
        int64_t expected;
    } cases[] = {
        {2, 40, 10, 0, 0, 150},      // 400 / 4 = 100, raised to 150
        {2, 50, 20, 1, 0, 250},      // 1001 / 4
        {3, 5, 10, 0, -20, 10},      // the roll becomes 1
        {4, 30, 10, 5, 10, 405},     // (30 + 10) * 10 + 5
        {5, 50, 100, 0, 0, 3200},    // 5000 capped
    };
    for (const auto& c : cases) {
        auto civ = [](int32_t id, int32_t maxChance, int32_t race, int32_t popSizeMod) {
            return CivilizationRow{CivilizationId(id), maxChance, RaceId(race), popSizeMod};
        };
        g.rules.civilizations = {civ(1, 10, 0, 0), civ(2, 20, 2, 0), civ(3, 30, 3, c.popSizeMod), civ(4, 40, 4, c.popSizeMod),
                                 civ(5, 100, 5, c.popSizeMod)};
        g.rules.populationSizes = {{999, c.multiplier, c.addition}};
        dice::clearScript();
        dice::script({c.kind * 10, c.r2, 3});  // the third die is the tech die of kind 5
        RaceId race;
        int64_t pop = 0;
        g.civilisation(race, pop);
        EXPECT_EQ(pop, c.expected) << "kind " << c.kind;
        if (c.kind < 5) {
            EXPECT_EQ(race, RaceId(c.kind));
        }
    }
    // Kind 5 takes the high-tech race of its tech level: highest player level 5 + 0.
    g.rules.highTech = {{4, RaceId(40)}, {5, RaceId(50)}, {999, RaceId(60)}};
    dice::clearScript();
    dice::script({50, 10, 3});
    RaceId race;
    int64_t pop = 0;
    g.civilisation(race, pop);
    EXPECT_EQ(race, RaceId(50));
    // No band for the roll: no civilisation.
    g.rules.civilizations = {{CivilizationId(1), 90, RaceId(), 0}};
    dice::clearScript();
    dice::script({95, 10});
    g.civilisation(race, pop);
    EXPECT_EQ(race, RaceId());
}

PlanetPlan tPlanet(int moons) {
    PlanetPlan p;
    p.Type = "T";
    p.Name = "Planet A-1";
    p.Order = 1;
    p.Distance = 5;
    p.Radian = 3;
    p.NumMoons = moons;
    return p;
}

TEST_F(PlanetTest, TideLockedMoonClearsTheOrbitsInsideIt) {
    ScriptedChooser c;
    for (int d : {1, 2, 3, 4}) c.select(option::MoonDistance, d);
    g.chooser = &c;
    g.bManualGeneration = true;
    c.decisions = {Answer::No, Answer::No, Answer::Yes, Answer::No};  // moon at 3 locked, no twin
    StarPlan s;
    s.planets.push_back(tPlanet(4));
    g.moonPass(s, 0, 1);
    const auto& p = s.planets[0];
    EXPECT_EQ(p.NumMoons, 2);
    ASSERT_EQ(p.moons.size(), 2u);
    EXPECT_EQ(p.moons[0].Name, "Moon #1 (T)");
    EXPECT_EQ(p.moons[0].Type, "O2(T)");
    EXPECT_EQ(p.moons[0].Distance, 3);
    EXPECT_EQ(p.moons[1].Name, "Moon #2");
    EXPECT_EQ(p.moons[1].Distance, 4);
    EXPECT_EQ(c.decided.size(), 4u);  // the moon at 4 is not asked about
    EXPECT_EQ(s.planets.size(), 1u);
}

TEST_F(PlanetTest, TwinPlanetTakesTheMoonsPlaceAndClearsInside) {
    ScriptedChooser c;
    for (int d : {1, 2, 3, 5}) c.select(option::MoonDistance, d);
    for (int r : {1, 2, 4, 6}) c.select(option::MoonRadian, r);
    g.chooser = &c;
    g.bManualGeneration = true;
    c.decisions = {Answer::No, Answer::No, Answer::Yes, Answer::Yes};
    StarPlan s;
    s.planets.push_back(tPlanet(4));
    g.moonPass(s, 0, 1);
    ASSERT_EQ(s.planets.size(), 2u);
    const auto& twin = s.planets[1];
    EXPECT_EQ(twin.Type, "T");
    EXPECT_EQ(twin.Mass, 2);
    EXPECT_EQ(twin.TwinDistance, 3);
    EXPECT_EQ(twin.TwinRadian, 4);
    EXPECT_EQ(twin.Order, 1);
    EXPECT_EQ(twin.Distance, 5);
    EXPECT_EQ(twin.Radian, 3);
    EXPECT_EQ(twin.EnvValueID, EnvValueId(1));
    EXPECT_EQ(twin.NumMoons, 0);
    EXPECT_EQ(twin.Name, "Twin of -1");
    EXPECT_EQ(g.plan().TPlanets, 1);
    const auto& p = s.planets[0];
    EXPECT_EQ(p.NumMoons, 1);
    ASSERT_EQ(p.moons.size(), 1u);
    EXPECT_EQ(p.moons[0].Name, "Moon #1");
    EXPECT_EQ(p.moons[0].Distance, 5);
    EXPECT_EQ(p.moons[0].Radian, 6);
}

TEST_F(PlanetTest, MoonsThatFindNoFreeOrbitStopTheRunAndWriteNothing) {
    // Twelve moons for every planet: more than any planet has room for.
    g.rules.moonChances = {{999, 12}};
    ScriptedChooser c;
    c.select(option::SystemType, 4);
    c.select(option::StarType, 3);
    c.press(option::FirstPlanet, OptionButton::AllRandom);
    g.chooser = &c;
    c.yesNos = {false};
    const RunResult r = newSystem(g, true);
    EXPECT_EQ(r.outcome, RunOutcome::Stopped);
    EXPECT_EQ(r.message, kNoMoonPlace);
    for (const char* t : {"System", "RaceSysSurvey", "Star", "Planet", "Moon", "WarpPoint", "RaceWPSurvey"})
        EXPECT_EQ(count(std::string("select count(*) from ") + t), 0) << t;
}

TEST_F(PlanetTest, HomePlanetOfARaceBeingCreatedIsFlaggedOnce) {
    // Race lives on indices 2, 4, 7 and 9: the home planet gets 7.
    g.raceCreation.active = true;
    for (int j : {2, 4, 7, 9}) g.raceCreation.RaceHI[j] = 1;
    GenerationRules r = GenerationRules::load();
    r.inhabited = {{100, 3, "T", "T", "T"}};  // every rocky planet habitable
    r.reindex();
    SystemGenerator h;
    h.raceCreation = g.raceCreation;
    h.rules = r;
    h.rulesLoaded = true;
    h.runRace = RaceId(raceID);  // the race being created
    // Rocky planets out to 30 so several "T" planets arise.
    StarPlan s;
    dice::script({1, 1});
    h.generatePlanets(s, star(30, 40, 1, 30, 60), 0, false);
    int homes = 0;
    for (const auto& p : s.planets) {
        if (!p.homePlanet) continue;
        ++homes;
        EXPECT_EQ(p.HabIndex, 7);
        EXPECT_EQ(p.RaceID, RaceId(raceID));
        EXPECT_EQ(p.Population, 2000);
    }
    EXPECT_EQ(homes, 1);
    // A race without any index it lives on still gets one home planet only.
    SystemGenerator none;
    none.raceCreation.active = true;
    none.rules = r;
    none.rulesLoaded = true;
    StarPlan t;
    dice::clearScript();
    dice::script({1, 1});
    none.generatePlanets(t, star(30, 40, 1, 30, 60), 0, false);
    homes = 0;
    for (const auto& p : t.planets) homes += p.homePlanet ? 1 : 0;
    EXPECT_EQ(homes, 1);
    // A native race numbered 1 is never taken for the home planet.
    for (const auto& p : t.planets)
        if (!p.homePlanet && p.RaceID == RaceId(1)) {
            EXPECT_NE(p.Population, 2000);
        }
}

}  // namespace
}  // namespace vt::test
