// The available colony analysis, the colonisation calculator and the native population chances.
#include "core/action.h"
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "core/state.h"
#include "economy/colonies.h"
#include "core/command.h"
#include "economy/colonisation.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/access.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Colonies : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        race = static_cast<int32_t>(build::race(db(), gameID).title("Terrans").insert());
        other = static_cast<int32_t>(build::race(db(), gameID).title("Valdari").insert());
        // The race lives on T worlds of habitability index 3 only.
        services().setRaceHIValues = [this](RaceId id) {
            loaded = id.value();
            auto& h = habitability();
            std::fill(std::begin(h.RaceHI), std::end(h.RaceHI), 0);
            h.RaceHI[3] = 1;
            h.nHIMode = 1;
        };
    }
    void TearDown() override {
        resetServices();
        DbTest::TearDown();
    }
    using Columns = std::vector<std::pair<std::string, Variant>>;
    static Columns world(int minerals, int hab = 3) {
        return {{"MinContentID", minerals}, {"EnvValueID", 1}, {"HabIndex", hab}};
    }
    long long gameID = 0;
    int32_t race = 0, other = 0;
    long loaded = 0;
};

TEST_F(Colonies, EachSystemWithFreeWorldsShowsItsCountsSurveyAndDetails) {
    // Zeta: four surveyed worlds of the primary, three of an unsurveyed companion.
    auto zeta = build::system(db(), gameID)
                    .planet("T", world(4))
                    .planet("T", world(4))
                    .planet("T", world(2))
                    .planet("ST", world(3))
                    .planet("T", {{"MinContentID", 4}, {"EnvValueID", 1}, {"Population", 5.0}})  // colonised
                    .planet("G", world(5))
                    .surveyedBy(race, "Zeta", {{"HWPoints", 50}, {"CHWPoints", 49}})
                    .insert();
    const long long companion = insert("Star", {{"SystemID", zeta.id}, {"CompanionDist", 12.0}});
    for (int i = 0; i < 3; ++i) insert("Planet", {{"StarID", companion}, {"Type", "T"}, {"MinContentID", 5}, {"EnvValueID", 1}});
    // beta: one unsurveyed world; its harsh world of an unminable class stays unsurveyed too.
    build::system(db(), gameID).planet("T", world(1, 7)).surveyedBy(race, "beta", {{"HWPoints", 51}}).insert();
    build::system(db(), gameID).planet("ST", world(6)).surveyedBy(race, "Mid", {{"HWPoints", 50}}).insert();
    // Controlled by another race; and one the race does not know.
    build::system(db(), gameID).planet("T", world(3)).surveyedBy(race, "Held", {{"ControlRaceID", other}}).insert();
    build::system(db(), gameID).planet("T", world(3)).insert();

    auto sites = availableColonies(test::spaceMaster(), RaceId(race), true);
    EXPECT_EQ(loaded, race);
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[0].name, "Mid");  // by name, capitals first
    EXPECT_EQ(sites[1].name, "Zeta");
    EXPECT_EQ(sites[2].name, "beta");
    EXPECT_EQ(sites[1].typeT, 6);
    EXPECT_EQ(sites[1].typeST, 1);
    EXPECT_EQ(sites[1].status, "Partial");
    EXPECT_EQ(sites[1].details, "2x Rich Benign, Poor Benign, Normal Hostile, 3x Unsurveyed");
    EXPECT_EQ(sites[2].status, "None");
    EXPECT_EQ(sites[2].details, "1x Unsurveyed");
    EXPECT_EQ(sites[0].status, "Complete");
    EXPECT_EQ(sites[0].details, "1x Unsurveyed");
    EXPECT_EQ(availableColonies(test::spaceMaster(), RaceId(race), false).size(), 4u);

    int32_t counts[3][6] = {};
    counts[0][4] = 2;
    counts[0][2] = 1;
    counts[2][3] = 1;
    EXPECT_EQ(colonyDetails(counts, 4), "2x Rich Benign, Poor Benign, Normal Hostile");
}

TEST_F(Colonies, DoubleClickSortsNewColumnsFirstWayThenReverses) {
    std::vector<ColonySite> s(3);
    s[0].name = "b", s[0].typeT = 1, s[0].details = "Rich Benign";
    s[1].name = "a", s[1].typeT = 3, s[1].details = "3x Unsurveyed";
    s[2].name = "C", s[2].typeT = 2, s[2].details = "2x Poor Harsh";
    auto names = [&] { return s[0].name + s[1].name + s[2].name; };
    ColonySort sort;
    sort.apply(s, 0);
    EXPECT_EQ(names(), "Cab");
    sort.apply(s, 0);
    EXPECT_EQ(names(), "baC");
    sort.apply(s, 1);
    EXPECT_EQ(names(), "aCb");  // numbers largest first
    sort.apply(s, 4);
    EXPECT_EQ(names(), "aCb");
    sort.apply(s, 4);
    EXPECT_EQ(names(), "bCa");
}

TEST_F(Colonies, ColonisationCostByDistance) {
    struct Case {
        double distance;
        ColonisationCost shown;
    };
    for (const auto& k : std::vector<Case>{{0, {"0", "0", "30", "1"}},
                                           {1, {"5.0", "10.0", "42.5", "1"}},
                                           {4, {"10", "20", "55.0", "1"}},
                                           {5, {"10", "20", "80.0", "2"}},
                                           {9, {"10", "20", "105.0", "3"}},
                                           {0.5, {"10", "20", "30.0", "0"}}}) {
        auto c = colonisationCost(3, 1, 2, 10, k.distance);
        EXPECT_EQ(std::tie(c.holds, c.quarters, c.cost, c.turns), std::tie(k.shown.holds, k.shown.quarters, k.shown.cost, k.shown.turns))
            << k.distance;
    }
    EXPECT_EQ(colonisationCost(3, 1, 2, 2.5, 4).holds, "2");  // halves to the even neighbour
    EXPECT_EQ(colonisationCost(3, 1, 2, 3.5, 4).holds, "4");

    auto env = colonisationCost(CFNCostId(2), "10", "5").cost;  // Harsh: 0.8 per PTU, one hold and one quarter
    ASSERT_TRUE(env);
    EXPECT_EQ(env->cost, "38.0");
    const auto refused = colonisationCost(CFNCostId(2), "ten", "5");
    EXPECT_FALSE(refused.cost);
    EXPECT_EQ(refused.refusal, "Number of PTUs must be a number");
    EXPECT_FALSE(colonisationCost(CFNCostId(999), "10", "5").cost);
    EXPECT_TRUE(colonisationCost(CFNCostId(999), "10", "5").refusal.empty());
}

// Negative, fractional and huge figures go through the same rules; a result its box cannot hold
// is reported and taken as 0.
TEST_F(Colonies, ColonisationCostTakesAnyFigure) {
    struct Case {
        const char *ptu, *distance;
        ColonisationCost shown;
    };
    for (const auto& k : std::vector<Case>{
             {"10", "-1", {"10", "10", "8.0", "0", false}},                 // T = Int(-2 / 4) + 1 = 0
             {"-10", "4", {"-10", "-10", "-23.0", "1", false}},            // -8 + (-5 - 10) x 1
             {"10", "100000", {"10", "10", "375008.0", "25000", false}},   // 8 + 15 x 25000
             {"10", "200000", {"10", "10", "8.0", "0", true}},             // 50000 turns: beyond 16 bits
             {"3e9", "4", {"0", "0", "2400000000.0", "1", true}}}) {       // holds and quarters beyond 32 bits
        const auto read = colonisationCost(CFNCostId(2), k.ptu, k.distance);  // Harsh: 0.8 per PTU, one hold and one quarter
        ASSERT_TRUE(read.cost) << k.ptu << " " << k.distance << ": " << read.refusal;
        const ColonisationCost& c = *read.cost;
        EXPECT_EQ(std::tie(c.holds, c.quarters, c.turns, c.overflow), std::tie(k.shown.holds, k.shown.quarters, k.shown.turns, k.shown.overflow))
            << k.ptu << " " << k.distance;
        EXPECT_EQ(c.cost, k.shown.cost) << k.ptu << " " << k.distance;
    }
    // A total beyond any decimal figure is 0 and reported.
    const ColonisationCost huge = colonisationCost(3, 0, 0, 1e308, 0);
    EXPECT_EQ(huge.cost, "0");
    EXPECT_TRUE(huge.overflow);
}

TEST_F(Colonies, PopulationChancesKeepTheirOrder) {
    auto chances = readPopChances();
    ASSERT_TRUE(chances);
    EXPECT_EQ(chances->defaultChance, (std::array<int32_t, 4>{72, 84, 92, 97}));
    EXPECT_EQ(followingMinimum("30"), "31");
    EXPECT_EQ(followingMinimum("12.5"), "13.5");
    EXPECT_EQ(followingMinimum(""), "1");

    setSpaceMasterMode(true);
    // As the window saves: the boxes read, then the command; the box to correct and the refusal.
    auto save = [](const std::array<std::string, 4>& texts, int& focus) {
        const MaxChancesRead read = readMaxChances(texts);
        focus = read.focusLevel;
        if (!read.maxima) return read.refusal;
        SavePopChances cmd{currentAccess(), *read.maxima};
        const CommandResult r = run(cmd);
        if (r.refused()) focus = cmd.focusLevel();
        return r.refusal;
    };
    int focus = 0;
    struct Case {
        std::array<std::string, 4> maxima;
        int focus;
        std::string refusal;
    };
    for (const auto& k : std::vector<Case>{{{"25", "20", "90", "95"}, 1, kChanceOrder},
                                           {{"-1", "20", "90", "95"}, 0, "No Population maximum must be a whole number from 0 to 100"},
                                           {{"25", "30", "90", "100"}, -1, kChanceOrder},
                                           {{"25", "30", "30", "99"}, 2, kChanceOrder}}) {
        EXPECT_EQ(save(k.maxima, focus), k.refusal);
        EXPECT_EQ(focus, k.focus);
    }
    EXPECT_EQ(readPopChances()->maxChance, (std::array<int32_t, 4>{72, 84, 92, 97}));

    EXPECT_EQ(save({"25", "26", "27", "99"}, focus), "");  // a maximum equal to its minimum passes
    EXPECT_EQ(readPopChances()->maxChance, (std::array<int32_t, 4>{25, 26, 27, 99}));
    EXPECT_EQ(db().scalar("SELECT MaxChance FROM Civilization WHERE CivilizationID = 5").toLong(), 100);

    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(1));  // a player's access
    EXPECT_EQ(save({"72", "84", "92", "97"}, focus), kPopChanceOnlySpaceMaster);
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(readPopChances()->maxChance, (std::array<int32_t, 4>{25, 26, 27, 99}));
}

}  // namespace
}  // namespace vt::economy
