// Habitability of planets for a race: loading its values and the class of a planet.
#include "core/state.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "universe/habitability.h"

namespace vt::test {
namespace {

class HabitabilityTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).insert();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    int32_t race(std::initializer_list<std::pair<int, int>> hi) {
        auto b = build::race(db(), g);
        for (auto [i, v] : hi) b.set("HI" + std::to_string(i), v);
        return static_cast<int32_t>(b.insert());
    }
    long long g = 0;
};

TEST_F(HabitabilityTest, TheFourModesClassPlanets) {
    struct C { std::initializer_list<std::pair<int, int>> hi; int mode; const char* type; int index; int want; };
    const C cases[] = {
        {{{0, 1}}, 0, "ST", 0, 1},          {{{0, 1}}, 0, "T", 3, 3},
        {{{3, 1}}, 1, "T", 3, 1},           {{{3, 1}}, 1, "T", 4, 2},      {{{3, 1}}, 1, "ST", 0, 3},
        {{{3, 1}}, 1, "st", 3, 1},          // only "ST" exactly is an ST world
        {{{0, 1}, {5, 1}}, 2, "ST", 0, 1},  {{{0, 1}, {5, 1}}, 2, "T", 5, 1}, {{{0, 1}, {5, 1}}, 2, "T", 6, 2},
        {{{5, 1}}, 1, "T", 99, 2},          {{{5, 1}}, 1, "T", -1, 2},    // index out of range is not benign
        {{{4, 2}, {0, -1}}, 3, "T", 4, 3},  {{{4, 2}, {0, -1}}, 3, "ST", 0, 3},
    };
    for (const auto& c : cases) {
        SetRaceHIValues(RaceId(race(c.hi)));
        EXPECT_EQ(habitability().nHIMode, c.mode);
        EXPECT_EQ(DeterminePlanetHab(c.type, c.index), c.want) << c.type << c.index << " mode " << c.mode;
    }
}

TEST_F(HabitabilityTest, ARaceWithoutBenignWorldsGetsItsOwnModeAndIsRefused) {
    SetRaceHIValues(RaceId(race({{0, 1}, {5, 1}})));
    const int32_t none = race({{7, 2}});
    SetRaceHIValues(RaceId(none));
    EXPECT_EQ(habitability().nHIMode, 3);
    EXPECT_EQ(habitability().RaceHI[7], 2);
    EXPECT_EQ(DeterminePlanetHab("ST", 0), 3);
    EXPECT_FALSE(CheckForHI(RaceId(none)));
    EXPECT_TRUE(dlg.messages().empty());  // the opener says why
    EXPECT_TRUE(CheckForHI(RaceId(race({{10, 1}}))));
    // An unknown race changes nothing and is refused.
    SetRaceHIValues(RaceId(race({{2, 1}})));
    SetRaceHIValues(RaceId(987654));
    EXPECT_EQ(habitability().nHIMode, 1);
    EXPECT_FALSE(CheckForHI(RaceId(987654)));
}

}  // namespace
}  // namespace vt::test
