// The system window's cells as plain functions: the actual population figure, the habitability
// words, the planet and moon cells of both layouts, the warp point button rule and the positions
// of the warp point picture.
#include <gtest/gtest.h>

#include "universe/systemgrids.h"
#include "universe/warpgrid.h"

namespace vt::test {
namespace {

TEST(ActualPop, BandsAndSuffixes) {
    struct Case {
        double pu;
        bool ast;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "0.0m"},     {100, false, "5.0m"},   {150, false, "7.5m"},    {151, false, "7.6m"},
        {200, false, "14.0m"},  {400, false, "40.0m"},  {600, false, "220.0m"},  {800, false, "400.0m"},
        {1200, false, "2.20b"}, {1600, false, "4.00b"}, {2000, false, "13.00b"}, {400, true, "20.0m"},
        {2000, true, "100.0m"}, {20000, true, "1.00b"}, {19999, true, "1000.0m"},
    };
    for (const Case& c : cases) EXPECT_EQ(ActualPop(c.pu, c.ast), c.text) << c.pu << (c.ast ? " ast" : "");
}

TEST(EnvironmentCell, HabitabilityWordsByModeAndSurvey) {
    long hi[12] = {};
    hi[5] = 0;
    hi[4] = 1;
    struct Case {
        const char* type;
        int env, habIndex;
        bool surveyed;
        int mode;
        const char* text;
        int32_t colour;
    };
    const Case cases[] = {
        {"T", 1, 5, true, 2, "Harsh", kSuitableColour},     {"T", 1, 4, true, 1, "Benign", kSuitableColour},
        {"T", 1, 5, false, 2, "Compatible", kSuitableColour}, {"ST", 1, 0, false, 2, "Benign", kSuitableColour},
        {"ST", 1, 0, false, 0, "Benign", kSuitableColour},  {"ST", 1, 0, true, 1, "Hostile", kHostileColour},
        {"T", 1, 4, true, 0, "Hostile", kHostileColour},    {"T", 1, 4, true, 3, "", kNoColour},
        {"O1", 1, 0, true, 2, "", kNoColour},               {"T", 1, 40, true, 2, "Harsh", kSuitableColour},
        {"G", 2, 0, false, 2, "Gas Giant", 30920},
    };
    for (const Case& c : cases) {
        const EnvironmentCell e = environmentCell(c.type, EnvValueId(c.env), "Gas Giant", 30920, c.habIndex, c.surveyed, hi, c.mode);
        EXPECT_EQ(e.text, c.text) << c.type << " mode " << c.mode;
        EXPECT_EQ(e.colour, c.colour) << c.type << " mode " << c.mode;
    }
}

PlanetFacts planet(const std::string& type) {
    PlanetFacts p;
    p.PlanetID = PlanetId(40000);  // beyond 16 bits
    p.name = "Rock";
    p.Type = type;
    p.Distance = 5;
    p.Radian = 3;
    p.HabIndex = 4;
    p.EnvValueID = EnvValueId(3);
    p.envDescription = "Hostile";
    p.minDescription = "Rich";
    p.envValue = 80;
    p.minValue = 1.5;
    return p;
}

TEST(PlanetCells, RaceAndPopulationOfBothLayouts) {
    const long hi[12] = {};
    BodyView full;
    full.probed = true;
    BodyView small = full;
    small.layout = SystemLayout::Small;
    struct Case {
        const char* what;
        std::string type;
        int32_t race, race2;
        double pop, pop2, moons;
        bool companion;
        const char *fullRace, *fullPop, *smallRace, *smallPop;
    };
    const Case cases[] = {
        {"tie shows the first", "T", 3, 4, 100, 100, 0, false, "Three", "100*", "Three", "100*"},
        {"larger second", "T", 3, 4, 50, 80, 0, false, "Four", "80*", "Three", "50*"},
        {"second alone", "T", 0, 6, 0, 30, 0, false, "Six", "30", "-", "0*"},
        {"moons only", "T", 0, 0, 0, 0, 3.2, false, "-", "(3.2)", "-", "0"},
        {"nothing", "T", 0, 0, 0, 0, 0, false, "-", "-", "-", "0"},
        {"belt primary", "Ast", 0, 0, 0, 0, 3.6, false, "-", "(3.6)", "-", "4"},
        {"belt companion", "Ast", 0, 0, 0, 0, 3.6, true, "-", "4", "-", "4"},
        {"empty belt", "Ast", 0, 0, 0, 0, 0, false, "-", "-", "-", "0"},
        {"ice world", "I", 3, 0, 12, 0, 0, false, "Three", "12", "Three", "-"},
        {"toxic", "V", 3, 0, 12, 0, 0, false, "Three", "-", "Three", "-"},
        {"high tech", "T", 8, 0, 10, 0, 0, false, "HT Race", "10", "HT Race", "10"},
        {"last high tech", "T", 27, 0, 10, 0, 0, false, "HT Race", "10", "HT Race", "10"},
        {"below", "T", 7, 0, 10, 0, 0, false, "Seven", "10", "Seven", "10"},
        {"above", "T", 28, 0, 10, 0, 0, false, "Twenty-eight", "10", "Twenty-eight", "10"},
    };
    auto name = [](int32_t r) -> std::string {
        switch (r) {
            case 3: return "Three";
            case 4: return "Four";
            case 6: return "Six";
            case 7: return "Seven";
            case 8: return "Eight";
            case 27: return "Twenty-seven";
            case 28: return "Twenty-eight";
        }
        return "";
    };
    for (const Case& c : cases) {
        PlanetFacts p = planet(c.type);
        p.RaceID = RaceId(c.race);
        p.RaceID2 = RaceId(c.race2);
        p.raceName = name(c.race);
        p.raceName2 = name(c.race2);
        p.Population = c.pop;
        p.Population2 = c.pop2;
        p.moonTotal = c.moons;
        BodyView f = full, s = small;
        f.companion = s.companion = c.companion;
        const GridCells fc = planetCells(p, f, hi, 1);
        const GridCells sc = planetCells(p, s, hi, 1);
        EXPECT_EQ(fc.cells[4], c.fullRace) << c.what;
        EXPECT_EQ(fc.cells[5], c.fullPop) << c.what;
        EXPECT_EQ(sc.cells[4], c.smallRace) << c.what;
        EXPECT_EQ(sc.cells[5], c.smallPop) << c.what;
        EXPECT_EQ(fc.cells[11], "40000");
    }
    // The Space Master reads the high-technology races' names in both layouts.
    PlanetFacts ht = planet("T");
    ht.RaceID = RaceId(8);
    ht.raceName = "Eight";
    ht.Population = 10;
    full.spaceMaster = small.spaceMaster = true;
    EXPECT_EQ(planetCells(ht, full, hi, 1).cells[4], "Eight");
    EXPECT_EQ(planetCells(ht, small, hi, 1).cells[4], "Eight");
    // Show Actual Pop converts the planet's own population and the moon totals.
    full.actualPop = true;
    ht.Population2 = 1;
    EXPECT_EQ(planetCells(ht, full, hi, 1).cells[5], "0.5m*");
    PlanetFacts belt = planet("Ast");
    belt.moonTotal = 20000;
    EXPECT_EQ(planetCells(belt, full, hi, 1).cells[5], "1.00b");
}

TEST(PlanetCells, WhatAnUnprobedUnsurveyedStarShows) {
    const long hi[12] = {};
    BodyView v;  // not probed, nothing surveyed
    struct Case {
        const char* type;
        const char *race, *pop, *hi, *minerals, *value;
    };
    const Case cases[] = {
        {"G", "-", "?", "?", "Rich", " 1.2%"},         {"T", "?", "?", "?", "No Survey", "?"},
        {"V", "-", "-", "?", "Rich", " 1.2%"},         {"Ast", "-", "-", "?", "No Survey", "?"},
        {"ST", "?", "?", " 4", "No Survey", "?"},      {"O1", "?", "?", "?", "No Survey", "?"},
    };
    for (const Case& c : cases) {
        const GridCells g = planetCells(planet(c.type), v, hi, 1);
        EXPECT_EQ(g.cells[4], c.race) << c.type;
        EXPECT_EQ(g.cells[5], c.pop) << c.type;
        EXPECT_EQ(g.cells[9], c.hi) << c.type;
        EXPECT_EQ(g.cells[2], c.minerals) << c.type;
        EXPECT_EQ(g.cells[3], c.value) << c.type;
    }
    PlanetFacts none = planet("ST");
    none.HabIndex = 0;
    EXPECT_EQ(planetCells(none, v, hi, 1).cells[9], "N/A");
    // Twin distance and radian are decided column by column; moons with and without sign room.
    PlanetFacts twin = planet("G");
    twin.TwinRadian = 9;
    twin.NumMoons = 3;
    const GridCells primary = planetCells(twin, v, hi, 1);
    EXPECT_EQ(primary.cells[7], "5");
    EXPECT_EQ(primary.cells[8], "3 (9)");
    EXPECT_EQ(primary.cells[10], " 3");
    v.companion = true;
    EXPECT_EQ(planetCells(twin, v, hi, 1).cells[10], "3");
    EXPECT_EQ(moonListKey(twin), PlanetId(40000));
    EXPECT_EQ(moonListKey(planet("G")), PlanetId());
    EXPECT_EQ(moonListKey(planet("Ast")), PlanetId(40000));
}

TEST(MoonCells, SurveyProbeAndTheHarmlessJoke) {
    MoonFacts m;
    m.MoonID = MoonId(7);
    m.name = "Io";
    m.Type = "O1";
    m.envDescription = "Barren";
    m.minDescription = "Poor";
    m.envValue = 80;
    m.minValue = 50;
    m.Population = 12.5;
    m.Population2 = 3;
    BodyView v;
    v.probed = true;
    v.nonHabitableSurveyed = true;
    GridCells c = moonCells(m, v, 1000);
    EXPECT_EQ(c.cells[1], "Barren");  // the true environment, whatever the roll
    EXPECT_EQ(c.cells[2], "Poor");
    EXPECT_EQ(c.cells[3], " 40%");
    EXPECT_EQ(c.cells[4], "-");
    EXPECT_EQ(c.cells[5], "12.5*");
    EXPECT_EQ(c.cells[9], "7");
    EXPECT_EQ(c.toolTip, "Green, with Cheese");
    EXPECT_TRUE(moonCells(m, v, 999).toolTip.empty());
    v.companion = true;
    EXPECT_TRUE(moonCells(m, v, 1000).toolTip.empty());
    m.Type = "Ast";  // asteroids need their own survey
    c = moonCells(m, v, 1);
    EXPECT_EQ(c.cells[2], "No Survey");
    EXPECT_EQ(c.cells[3], "?");
    v.probed = false;
    c = moonCells(m, v, 1);
    EXPECT_EQ(c.cells[4], "?");
    EXPECT_EQ(c.cells[5], "?");
}

TEST(WarpButtonRule, ByDestination) {
    struct Case {
        const char* destination;
        bool explore, enter, hide;
    };
    const Case cases[] = {
        {"Unexplored", true, false, false}, {"", false, false, false},        {"Black Hole", false, false, false},
        {"Vega", false, true, true},        {"Vega (H)", false, true, true},  {"Unknown System", false, true, true},
    };
    for (const Case& c : cases) {
        const WarpButtons b = warpButtonRule(c.destination);
        EXPECT_EQ(b.explore, c.explore) << c.destination;
        EXPECT_EQ(b.enter, c.enter) << c.destination;
        EXPECT_EQ(b.hide, c.hide) << c.destination;
    }
}

TEST(WarpPicture, PositionsByDistanceAndRadian) {
    struct Case {
        int d;
        double radian;
        int x, y;
    };
    const Case cases[] = {
        {600, 1, 2850, 1260}, {600, 2, 3150, 1340},  {600, 3, 3370, 1560}, {600, 4, 3450, 1860},
        {600, 7, 2850, 2460}, {600, 11, 2330, 1560}, {1800, 4, 4650, 1860}, {60, 2, 2880, 1808},
    };
    for (const Case& c : cases) {
        const auto p = wpPicturePosition(c.d, c.radian);
        ASSERT_TRUE(p) << c.radian;
        EXPECT_EQ(p->x, c.x) << c.d << " at " << c.radian;
        EXPECT_EQ(p->y, c.y) << c.d << " at " << c.radian;
    }
    EXPECT_FALSE(wpPicturePosition(600, 2.5));
    EXPECT_FALSE(wpPicturePosition(600, 0));
    EXPECT_FALSE(wpPicturePosition(600, 13));
}

}  // namespace
}  // namespace vt::test
