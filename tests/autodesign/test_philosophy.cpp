#include <algorithm>
#include <set>

#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/db/rows.h"
#include "row/DesignPhil.h"
#include "row/rules.h"
#include "autodesign_fixture.h"

namespace vt::test {
namespace {

using autodesign::CreateDesignPhil;

row::DesignPhil philOf(long long race) { return rows::get<row::DesignPhil>(dbVeltrane(), RaceId(static_cast<int32_t>(race))); }

int philRows() { return static_cast<int>(dbVeltrane().scalar("select count(*) from DesignPhil").toLongOr(0)); }

class Philosophy : public AutoDesignTest {};

TEST_F(Philosophy, SeededRollWritesOneRowPerRaceAndRewritesIt) {
    dice::seed(42);
    const int before = philRows();
    const std::string first = CreateDesignPhil(RaceId(raceID));
    EXPECT_EQ(philRows(), before + 1);
    auto p = philOf(raceID);

    EXPECT_EQ(first.rfind("RACIAL HULLS\r\n", 0), 0u);
    EXPECT_NE(first.find("\r\n\r\nDEFENCE vs OFFENCE\r\n"), std::string::npos);
    const auto escorts = first.find("SURVEY FLEET ESCORTS\r\n");
    ASSERT_NE(escorts, std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 4), "\r\n\r\n");
    EXPECT_EQ(first.find("\r\n", escorts + 22), first.size() - 4);

    const std::vector<int32_t> beams{p.WeaponChoiceBeam1, p.WeaponChoiceBeam2, p.WeaponChoiceBeam3,
                                     p.WeaponChoiceBeam4, p.WeaponChoiceBeam5, p.WeaponChoiceBeam6};
    const std::vector<int32_t> missiles{p.WeaponChoiceMissile1, p.WeaponChoiceMissile2, p.WeaponChoiceMissile3,
                                        p.WeaponChoiceMissile4};
    const std::vector<int32_t> configs{p.WeaponConfig1, p.WeaponConfig2, p.WeaponConfig3};
    for (const auto* list : {&beams, &missiles, &configs}) {
        EXPECT_EQ(std::set<int32_t>(list->begin(), list->end()).size(), list->size());
        EXPECT_EQ(std::count(list->begin(), list->end(), 0), 0);
    }
    EXPECT_EQ(p.Hull1Config, 1);
    EXPECT_EQ(p.Hull5Config, 2);
    EXPECT_GE(p.Hull6Config, 1);
    EXPECT_LE(p.Hull7Config, 3);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_GE(autodesign::slotHull(p, slot), 3);

    // A second roll rewrites the same row and returns a whole new summary.
    dice::seed(7);
    const std::string second = CreateDesignPhil(RaceId(raceID));
    EXPECT_EQ(philRows(), before + 1);
    EXPECT_EQ(second.rfind("RACIAL HULLS\r\n", 0), 0u);
}

// Hull choice rules with the race at tech level 3: warships 17, 16, 15, 6, 5, 4, 3 (largest
// first), carriers 46, 45, bases 9, 8, 7.
TEST_F(Philosophy, HullChoiceRules) {
    struct Case {
        int choiceRoll;
        std::initializer_list<int> draws;
        int h1, h2, h3, h4, h5;
    };
    const Case cases[] = {
        {10, {}, 17, 16, 15, 46, 45},         // 1: graded; carrier two is the second at level 3
        {30, {}, 17, 16, 5, 46, 45},          // 2: stepped from hull 17; carrier 46 steps to 45
        {45, {}, 17, 17, 17, 46, 46},         // 3: uniform
        {55, {2, 7, 4, 1, 2}, 16, 3, 6, 46, 45},  // 4: free draws
        {85, {}, 3, 3, 3, 45, 45},            // 7: swarm, fixed hull ids
        {95, {3, 5, 2}, 17, 15, 5, 46, 46},   // 8: largest then free; carrier largest then free (draw 2 -> 45)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choiceRoll);
        db().execute("delete from DesignPhil where RaceID = ?", {Variant(raceID)});
        dice::clearScript();
        dice::script({c.choiceRoll});
        for (int d : c.draws) dice::script({d});
        CreateDesignPhil(RaceId(raceID));
        auto p = philOf(raceID);
        if (c.choiceRoll == 95) {
            EXPECT_EQ(p.Hull5, 45);
            p.Hull5 = c.h5;
        }
        EXPECT_EQ(std::vector<int32_t>({p.Hull1, p.Hull2, p.Hull3, p.Hull4, p.Hull5}),
                  std::vector<int32_t>({c.h1, c.h2, c.h3, c.h4, c.h5}));
        EXPECT_EQ(p.Hull7, 9);
    }
}

TEST_F(Philosophy, SizeLimitedDrawsAndStepDowns) {
    // Choice 5 at tech level 6: warships 20 (90), 19 (75), ... a draw of 90 spaces is passed over.
    setTechLevel(6);
    dice::script({70, 1, 2, 2, 2, 1, 1, 1});  // warships: 20 skipped, then 19 three times; carriers 49 (100) twice
    CreateDesignPhil(RaceId(raceID));
    auto p = philOf(raceID);
    EXPECT_EQ(std::vector<int32_t>({p.Hull1, p.Hull2, p.Hull3}), std::vector<int32_t>({19, 19, 19}));
    EXPECT_EQ(p.Hull4, 49);
    EXPECT_EQ(p.Hull5, 49);

    // Choice 6: the largest warship at level 2 is hull 16 of 40 spaces, below 80: all three take it.
    setTechLevel(2);
    dice::clearScript();
    dice::script({80, 1, 1});
    CreateDesignPhil(RaceId(raceID));
    p = philOf(raceID);
    EXPECT_EQ(std::vector<int32_t>({p.Hull1, p.Hull2, p.Hull3}), std::vector<int32_t>({16, 16, 16}));

    // Choice 2 with no carrier hull at tech level 0: carrier slots keep their values, and the
    // warship stepped from hull 5 gives 3 and 3.
    setTechLevel(0);
    dice::clearScript();
    dice::script({30});
    CreateDesignPhil(RaceId(raceID));
    p = philOf(raceID);
    EXPECT_EQ(std::vector<int32_t>({p.Hull1, p.Hull2, p.Hull3, p.Hull4}), std::vector<int32_t>({5, 3, 3, 45}));
}

TEST_F(Philosophy, XoRacksAndSurveyHullFollowTheRacesTech) {
    // Without an XOG ordnance system every slot gets XO racks, and no roll is spent on them.
    dice::script({10, 1, 1, /*survey*/ 1});
    CreateDesignPhil(RaceId(raceID));
    auto p = philOf(raceID);
    for (int slot = 1; slot <= 7; ++slot) EXPECT_EQ(autodesign::slotXO(p, slot), 1);
    EXPECT_EQ(p.Hull6, 3);

    // With XOG ordnance: slot 1 needs above 60, slot 4 above 20. A survey array rolls on its own band.
    knows({82, 442});
    setTechLevel(5);
    dice::clearScript();
    dice::script({10, 1, 1, 61, 50, 40, 21, 20, 51, 50, /*survey*/ 46});
    CreateDesignPhil(RaceId(raceID));
    p = philOf(raceID);
    EXPECT_EQ(std::vector<int32_t>({p.Hull1XO, p.Hull2XO, p.Hull3XO, p.Hull4XO, p.Hull5XO, p.Hull6XO, p.Hull7XO}),
              std::vector<int32_t>({2, 1, 1, 2, 1, 2, 1}));
    EXPECT_EQ(p.Hull6, 4);  // 46 falls in the second Xc band (above 45)
}

TEST_F(Philosophy, ProtectionSplitLaserRuleAndPointDefence) {
    setTechLevel(1);
    knows({40});
    // Hull section: choice, two configs, survey. Then DEFENCE 0.4 (roll 60) split 0.5/0.5 (roll 50).
    dice::script({10, 1, 1, 1, 60, 50});
    dice::script({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // topics 3-29
    dice::script({1, 20, 30, 60, 70});  // beams: Kinetic Driver, Plasma, Ion, Phase Cutter, Gravitic Ram
    const std::string summary = CreateDesignPhil(RaceId(raceID));
    auto p = philOf(raceID);
    EXPECT_DOUBLE_EQ(p.Shields, 0.2);
    EXPECT_DOUBLE_EQ(p.Armour, 0.2);
    EXPECT_EQ(p.WeaponChoiceBeam6, 9);
    EXPECT_NE(summary.find("(For two beam weapons, use first two available from left to right)\r\n"
                           "Kinetic Driver, Plasma Projector, Ion Beam, Phase Cutter, Gravitic Ram, Laser\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(p.PointDefenceID.value(), 40);
    EXPECT_NE(summary.find("POINT DEFENCE TYPE \r\nPoint Defence Cluster\r\n\r\n"), std::string::npos);
    EXPECT_NE(summary.find("MAIN MISSILE ARMAMENT. USE LEFTMOST AVAILABLE IN LIST\r\n"), std::string::npos);
}

TEST_F(Philosophy, TooFewDistinctValuesEndWithAMessageNotAHang) {
    // Only three beam kinds and two configurations can be rolled.
    db().execute("update DesignItemType set MaxChanceBeam = 0 where DesignItemTypeID > 8 and MaxChanceBeam > 0");
    db().execute("update DesignItemType set MaxChanceBeam = 100 where DesignItemTypeID = 8");
    db().execute("update DPWeaponConfig set MaxChance = 100 where WeaponConfigID = 2");
    db().execute("update DPWeaponConfig set MaxChance = 0 where WeaponConfigID > 2");
    reloadRules();
    dice::seed(3);
    std::vector<std::string> shortages;
    CreateDesignPhil(RaceId(raceID), &shortages);
    auto p = philOf(raceID);
    EXPECT_EQ(std::set<int32_t>({p.WeaponChoiceBeam1, p.WeaponChoiceBeam2, p.WeaponChoiceBeam3}),
              std::set<int32_t>({6, 7, 8}));
    EXPECT_EQ(std::vector<int32_t>({p.WeaponChoiceBeam4, p.WeaponChoiceBeam5, p.WeaponChoiceBeam6}),
              std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(p.WeaponConfig3, 0);
    EXPECT_EQ(shortages, (std::vector<std::string>{
                             "The rules data offers only 3 beam weapon types for a design philosophy; the others are left empty.",
                             "The rules data offers only 2 weapon configurations for a design philosophy; the others are left empty."}));
    EXPECT_TRUE(dlg.shown.empty());
    reloadRules();
}

TEST(WholeHullSpaces, ConvertToWholeHS) {
    struct Case {
        int n;
        float s;
        int want;
    } cases[] = {{13, 0.111f, 18}, {14, 0.111f, 9}, {18, 0.111f, 18}, {7, 0.5f, 6}, {10, 0.2f, 10}, {4, 2.0f, 4},
                 {9, 0.25f, 0},    {10, 0.33f, 9},  {11, 0.33f, 12}, {3, 0.13f, 8}, {10, 0.18f, 6}, {3, 90.0f, 0},
                 {10, 0.111f, 18}, {5, 0.4f, 0},   {8, 0.75f, 0}};
    for (const auto& c : cases) EXPECT_EQ(autodesign::ConvertToWholeHS(c.n, c.s), c.want) << c.n << " of " << c.s;
}

class TechLookups : public AutoDesignTest {};

TEST_F(TechLookups, BestTechAndWeaponChoice) {
    // Tech level 3: Gunboat (level 4, limited to the race's level) does not count; Heavy Laser
    // counts while researched; Laser only while not being researched.
    knows({82, 125});
    knows({40}, 1);
    EXPECT_EQ(autodesign::GetBestTechType(RaceId(raceID), 36), 0);
    EXPECT_EQ(autodesign::GetBestTechType(RaceId(raceID), 9), 125);
    EXPECT_EQ(autodesign::GetBestTechType(RaceId(raceID), 5), 0);
    knows({76}, 1);
    EXPECT_EQ(autodesign::GetBestMx(RaceId(raceID), 9), 76);
    EXPECT_EQ(autodesign::GetBestMx(RaceId(raceID), 1), 0);

    row::DesignPhil p;
    p.RaceID = RaceId(raceID);
    p.WeaponChoiceBeam1 = 7, p.WeaponChoiceBeam2 = 9, p.WeaponChoiceBeam3 = 6;
    rows::insert(db(), p);
    knows({124});
    int32_t choice = 1;
    EXPECT_EQ(autodesign::GetWeaponChoice(RaceId(raceID), true, choice), 125);
    choice = 2;
    EXPECT_EQ(autodesign::GetWeaponChoice(RaceId(raceID), true, choice), 0);
    EXPECT_EQ(autodesign::GetDPHullSpaces("DPAtmos", 1), rules<row::DPAtmos>()->rows().front().HS);
    EXPECT_THROW(autodesign::GetDPHullSpaces("DPAtmos", 999), VtError);
    float cost = 7, spaces = 8;
    autodesign::GetTechStats(TechSystemId(99999), cost, spaces);
    EXPECT_EQ(cost, 7);
    EXPECT_EQ(spaces, 8);
}

}  // namespace
}  // namespace vt::test
