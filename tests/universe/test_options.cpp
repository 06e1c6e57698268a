// The rules of the generation choice dialog, and the rules data generation depends on.
#include <algorithm>
#include <set>

#include "gen_support.h"

namespace vt::test {
namespace {

class OptionsTest : public GenTest {};

TEST_F(OptionsTest, TypedAnswersAreClampedAndChecked) {
    addSystem(7);
    struct Case {
        int code;
        int32_t parameter;
        const char* text;
        bool accepted;
        int32_t value;
        const char* message;
    } cases[] = {
        {option::CompanionDistance, 0, "10", true, 51, ""},
        {option::CompanionDistance, 0, "400", true, 350, ""},
        {option::CompanionDistance, 0, "abc", true, 51, ""},
        {option::MoonCount, 0, "7", true, 5, ""},
        {option::MoonCount, 0, "-2", true, 0, ""},
        {option::MoonCount, 0, "", true, 0, ""},
        {option::REI, 3, "5", true, 9, ""},
        {option::REI, 3, "20", true, 18, ""},
        {option::HabIndex, 0, "2.5", true, 2, ""},
        {option::HabIndex, 0, " 3.5", true, 4, ""},
        {option::WarpPointType, 0, "99999999999", true, 1, ""},  // beyond 32 bits: the 0 held, then clamped
        {option::WarpPointRadian, 1, "11", false, 11, kRadianTooClose},
        {option::WarpPointRadian, 1, "3", false, 3, kRadianTooClose},
        {option::WarpPointRadian, 1, "0", false, 1, kRadianTooClose},
        {option::WarpPointRadian, 1, "4", true, 4, ""},
        {option::WarpPointRadian, 1, "10", true, 10, ""},
        {option::WarpPointRadian, 0, "12", true, 12, ""},
        {option::SystemNumber, 0, "51", false, 0, kNumberExceedsSystems},
        {option::SystemNumber, 0, "7", false, 0, kNumberExists},
        {option::SystemNumber, 0, "0", false, 0, ""},
        {option::SystemNumber, 0, "x", false, 0, ""},
        {option::SystemNumber, 0, "-4", false, 0, kNumberNotPositive},
        {option::SystemNumber, 0, "8", true, 8, ""},
    };
    for (const auto& c : cases) {
        OptionCheck r = checkTypedOption({c.code, "caption", c.parameter}, c.text);
        EXPECT_EQ(r.accepted, c.accepted) << c.code << " " << c.text;
        EXPECT_EQ(r.value, c.value) << c.code << " " << c.text;
        EXPECT_EQ(r.message, c.message) << c.code << " " << c.text;
    }
}

TEST_F(OptionsTest, ListsHoldItemValuesInTableOrder) {
    auto yesNo = optionEntries({option::Asteroids, "", 0});
    ASSERT_EQ(yesNo.size(), 2u);
    EXPECT_EQ(yesNo[0].text, "No");
    EXPECT_EQ(yesNo[0].item, 99);
    EXPECT_EQ(yesNo[1].item, 1);
    auto second = optionEntries({option::SecondPlanet, "", 5});
    EXPECT_EQ(second.front().item, 5);
    EXPECT_EQ(second.back().item, 10);
    auto types = optionEntries({option::SystemType, "", 0});
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0].text, "Black Hole");
    EXPECT_EQ(types[3].item, 4);
    EXPECT_TRUE(optionEntries({option::Unused, "", 0}).empty());
    EXPECT_TRUE(optionEntries({option::REI, "", 0}).empty());
    // Distances without consecutive repeats: a column reading 0, 10, 10, 20, 10 lists 10, 20, 10.
    db().execute("delete from WarpPointDistance");
    int col[] = {0, 10, 10, 20, 10};
    for (int i = 0; i < 5; ++i)
        db().execute("insert into WarpPointDistance (MaxChance, \"4\") values (?, ?)", {Variant((i + 1) * 20), Variant(col[i])});
    std::vector<int32_t> items;
    for (const auto& e : optionEntries({option::WarpPointDistance, "", 4})) items.push_back(e.item);
    EXPECT_EQ(items, (std::vector<int32_t>{10, 20, 10}));
    EXPECT_TRUE(optionEntries({option::WarpPointDistance, "", 16}).empty());
}

TEST_F(OptionsTest, StarRandomAndTypingFollowTheQuestion) {
    for (int code : {1, 2, 6, 9, 10, 11, 12, 20}) EXPECT_FALSE(optionStarRandomEnabled(code)) << code;
    for (int code : {3, 4, 5, 7, 8, 14, 15, 16, 17, 18, 19}) EXPECT_TRUE(optionStarRandomEnabled(code)) << code;
    for (int code : {6, 9, 10, 11, 12, 15, 16, 18, 19, 20}) EXPECT_TRUE(optionIsTyped(code)) << code;
    for (int code : {1, 2, 3, 4, 5, 7, 8, 13, 14, 17}) EXPECT_FALSE(optionIsTyped(code)) << code;
    EXPECT_EQ(randomAnswer(option::MoonCount), -1);
    EXPECT_EQ(randomAnswer(option::HabIndex), 0);
}

// The chance tables cover every roll generation makes, and every orbit layout exists.
TEST_F(OptionsTest, RulesDataCarriesGeneration) {
    GenerationRules r = GenerationRules::load();
    auto covers = [](const std::vector<BandRow>& rows, int highest) {
        return !rows.empty() && rows.back().MaxChance >= highest;
    };
    EXPECT_TRUE(covers(r.binaryDistances, 100));
    EXPECT_TRUE(covers(r.moonChances, 150));
    EXPECT_TRUE(covers(r.warpPointTypes, 174));
    double maxModifier = 0;
    for (const auto& s : r.systemTypes) maxModifier = std::max(maxModifier, s.WPModifier);
    double maxStar = 0;
    for (const auto& s : r.starTypes) maxStar = std::max(maxStar, s.WPModifier);
    EXPECT_TRUE(covers(r.totalWarpPoints, 100 + static_cast<int>(maxModifier + maxStar)));
    for (const auto& b : r.totalWarpPoints) EXPECT_LE(b.Value, 16);
    for (const auto& b : r.warpPointTypes) EXPECT_TRUE(b.Value >= 1 && b.Value <= 15);
    EXPECT_GE(r.starTypes.back().MaxChance, 100);
    EXPECT_GE(r.systemTypes.back().MaxChance, 100);
    EXPECT_GE(r.civilizations.back().MaxChance, 100);
    EXPECT_GE(r.populationSizes.back().MaxChance, 100 + 25);
    EXPECT_GE(r.warpPointDistances.back().MaxChance, 100);
    for (const auto& w : r.warpPointDistances)
        for (int d : w.Distance) EXPECT_GT(d, 0);
    EXPECT_GE(r.nprTechLevels.back().DieRoll, 6);
    EXPECT_GE(r.highTech.back().HighTechLevel, 100);
    // Inhabited: masses tell the rows apart and the chances reach 100.
    std::set<int> masses;
    for (const auto& i : r.inhabited) masses.insert(i.Mass);
    EXPECT_EQ(masses.size(), r.inhabited.size());
    EXPECT_NE(r.inhabitedByChance(100), nullptr);
    // Every body type has an environment, and every REI rolled for it a mineral class.
    for (const char* type : {"G", "I", "Ast", "O1", "O2", "T", "ST", "V"}) {
        const EnvValueRow* env = nullptr;
        for (const auto& e : r.envValues)
            if (e.PlanetTypes.find(type) != std::string::npos) {
                env = &e;
                break;
            }
        ASSERT_NE(env, nullptr) << type;
        if (env->AutoMCID.real()) continue;
        for (int rei = env->REIBonus + 6; rei <= env->REIBonus + 15; ++rei) {
            bool found = false;
            for (const auto& m : r.minContents) found = found || (m.MinREI <= rei && rei <= m.MaxREI);
            EXPECT_TRUE(found) << type << " REI " << rei;
        }
    }
    // Every pair of first orbits has its layout, every orbit beyond the second rising and present.
    for (int one = 1; one <= 8; ++one)
        for (int two = one + 2; two <= 10; ++two) {
            const PlanetDistanceRow* row = r.planetDistance(one, two);
            ASSERT_NE(row, nullptr) << one << "," << two;
            int last = two;
            for (int d : row->Orbit) {
                EXPECT_GT(d, last) << one << "," << two;
                last = d;
            }
        }
    EXPECT_NE(r.planetDistance(8, 10), nullptr);
}

}  // namespace
}  // namespace vt::test
