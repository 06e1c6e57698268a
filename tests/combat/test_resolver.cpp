// The advanced weapon resolver without its window: the checks of Fire, the volley report, hits,
// point defence, EDMs and damage, and a volley applied to its target ship.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

#include "combat/presets.h"
#include "combat/resolver.h"
#include "combat/volley.h"
#include "core/currentgame.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "damage/repair.h"
#include "ordnance/combatlog.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

using namespace vt;
using namespace vt::combat;
using namespace vt::test;

namespace {

constexpr int kGradeAverage = 3, kGradeCrack = 4;  // grade list positions (modifiers 0 and +1)

class ResolverTest : public DbTest {
protected:
    // A weapon of its own; every to-hit column `toHit` and every damage column `damage` unless
    // `more` says otherwise.
    int32_t laser(const std::string& name, const Columns& more, int toHit = 5, int damage = 2) {
        Columns cols = more;
        const auto add = [&](const std::string& column, int value) {
            for (const auto& c : more)
                if (c.first == column) return;
            cols.push_back({column, Variant(value)});
        };
        for (int r = 0; r <= 31; ++r) {
            add("R" + std::to_string(r), toHit);
            add("D" + std::to_string(r), damage);
        }
        add("R41", toHit);
        add("D41", damage);
        add("MaxRange", 41);
        return static_cast<int32_t>(weapon(db(), name, 0, 0, 0, cols));
    }
    // A fresh window's set-up with no weapon chosen and every range 1.
    ResolverSetup setup() {
        lists = readResolverLists();
        ResolverSetup s = freshSetup(lists);
        s.weapons[0].weapon = -1;
        for (auto& g : s.groups) g.range = "1";
        return s;
    }
    void fire(ResolverSetup& s, int k, int32_t weaponID, int g, const std::string& number) {
        s.weapons[k].weapon = lists.weaponPosition(weaponID);
        s.weapons[k].numbers[g] = number;
    }
    VolleyResult resolve(const ResolverSetup& s, bool pdMod = false) {
        EXPECT_FALSE(checkVolley(s, lists).has_value());
        return resolveVolley(s, lists, pdMod);
    }
    ResolverLists lists;
};

bool inReport(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(ResolverTest, FireRefusesBadRangesAndEDMCountsInOrderAndAsksAboutZeroRanges) {
    struct Case {
        std::string range;
        bool refused;
    };
    for (const Case& c : {Case{"31", false}, {"31.2", true}, {"30.6", false}, {"41", false}, {"40", true}, {"42", true},
                          {"-1", true}, {"", false}, {"x", false}}) {
        ResolverSetup s = setup();
        s.groups[3].range = c.range;
        auto r = checkVolley(s, lists);
        EXPECT_EQ(r.has_value(), c.refused) << c.range;
        if (r) {
            EXPECT_EQ(r->message, "Invalid Range entered in column 4. Use range 31 for 31-40 and 41 for 41-60.");
            EXPECT_EQ(r->focus, Field::GroupRange);
            EXPECT_EQ(r->column, 3);
        }
    }
    ResolverSetup s = setup();
    s.groups[1].range = "50";
    s.groups[4].range = "-2";
    s.defender.edMissiles = "3.5";
    EXPECT_EQ(checkVolley(s, lists)->column, 1);  // only the first wrong column
    s.groups[1].range = s.groups[4].range = "1";
    EXPECT_EQ(checkVolley(s, lists)->message, "The maximum number of EDM is three. Additional EDM have no effect");
    s.defender.edMissiles = "3";
    EXPECT_FALSE(checkVolley(s, lists));
    EXPECT_EQ(resolve(s).ranges[0], 1);

    for (auto& g : s.groups) g.range = "0.4";
    EXPECT_TRUE(asksZeroRanges(s));
    s.noZeroRangeWarnings = true;
    EXPECT_FALSE(asksZeroRanges(s));
    s.groups[2].range = "30.6";
    s.noZeroRangeWarnings = false;
    EXPECT_FALSE(asksZeroRanges(s));
    EXPECT_EQ(resolve(s).ranges[2], 31);
}

TEST_F(ResolverTest, ShotsAreBoundedAndAFiringGroupNeedsAGrade) {
    const int32_t w = laser("Twin", {{"MultipleShots", Variant(2)}});
    ResolverSetup s = setup();
    fire(s, 1, w, 2, "50000");
    EXPECT_FALSE(checkVolley(s, lists));
    s.weapons[1].numbers[2] = "50001";
    auto r = checkVolley(s, lists);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "Grade group 3 fires too many shots of weapon type 2: at most 100000 shots are rolled for one grade group");
    EXPECT_EQ(r->focus, Field::WeaponNumber);
    EXPECT_EQ(std::pair(r->row, r->column), std::pair(1, 2));
    s.weapons[1].doNotFire = true;  // a row that does not fire is not counted
    EXPECT_FALSE(checkVolley(s, lists));
    s.weapons[1].doNotFire = false;
    s.weapons[1].numbers[2] = "1";
    s.groups[2].grade = -1;
    r = checkVolley(s, lists);
    EXPECT_EQ(r->focus, Field::GroupGrade);
    EXPECT_EQ(r->column, 2);
}

TEST_F(ResolverTest, TheVolleyReportOfOneGradeGroupWithEveryModifier) {
    // The column for range 12 holds 8; grade +1, pre-KZR ECM -3, fire control 2, ECCM 2, no crew
    // quarters and detuning: 8 + 1 - 3 = 6, then 8, 10, 8 and 2.
    const int32_t w = laser("Laser", {{"R12", Variant(8)}, {"D12", Variant(3)}});
    ResolverSetup s = setup();
    fire(s, 0, w, 1, "2");
    GradeGroup& g = s.groups[1];
    g.range = "12", g.grade = kGradeCrack, g.fireControl = "2", g.eccm = "2", g.noCrewQuarters = true, g.detuning = true;
    tickECM(s.defender, true);
    dice::script({1, 5});
    const VolleyResult r = resolve(s);
    EXPECT_EQ(r.report,
              "Target ECM\\EM Modifier: -3\r\n(not including any ECCM modifier)\r\n\r\nWEAPON FIRE\r\n"
              "\r\n1) Laser\r\nAttack Modifier: 0\r\nDefence Modifier: 0\r\nAffected by Point Defence: No\r\nAffected by EDM: No\r\n"
              "\r\nRange Band 2: \r\nRange: 12\r\nGrade Modifier: 1\r\nFire Control Bonus: +2 to attack\r\n"
              "ECCM Bonus: +2 to attack\r\nNo Crew Quarters: -2 to attack\r\nDetuning: -6 to attack\r\nChance To Hit: 2\r\n"
              "Shots: 2\r\nHits: 1\r\nDamage per Hit: 3\r\n"
              "\r\nLaser Total Hits: 1\r\n"
              "\r\nTotal Interceptable Missile Hits: 0\r\n\r\nLaser Total Hits: 1\r\n"
              "\r\nDAMAGE \r\n\r\nLaser\r\nRange Band 2:  1 (Hits) * 3 (Damage) = 3\r\nWeapon Damage 3\r\n"
              "\r\nTotal Damage 3\r\n");
    EXPECT_EQ(r.boxes[0].hits, "1");
    EXPECT_EQ(r.boxes[0].damage, "3");
    EXPECT_EQ(r.totalDamage, "3");
    EXPECT_TRUE(r.boxes[1].hits.empty());  // rows without a weapon stay empty
}

// Weapon type 2 under ECM (-3) with an ECMMod of 1: its heading follows weapon type 1's last line
// and its grade groups work with -3 + 1 = -2.
TEST_F(ResolverTest, TheHeadingOfASecondWeaponTypeUnderECM) {
    const int32_t first = laser("Laser", {});
    const int32_t second = laser("Gauss Cannon", {{"DefenceMod", Variant(2)}, {"ECMMod", Variant(1)}, {"AffectedByPD", Variant(true)}});
    ResolverSetup s = setup();
    fire(s, 0, first, 0, "1");
    fire(s, 1, second, 0, "1");
    tickECM(s.defender, true);
    dice::script({10, 10});
    const std::string report = resolve(s).report;
    EXPECT_TRUE(inReport(report, "Chance To Hit: 2\r\nShots: 1\r\nHits: 0\r\nDamage per Hit: 2\r\n"
                                 "\r\n2) Gauss Cannon\r\nAttack Modifier: 0\r\nDefence Modifier: 2\r\n"
                                 "Affected by Point Defence: Yes\r\nAffected by EDM: No\r\nReduced Effect of ECM: +1 to attack roll\r\n"
                                 "\r\nRange Band 1: \r\nRange: 1\r\nGrade Modifier: 0\r\nChance To Hit: 3\r\n"))
        << report;
}

TEST_F(ResolverTest, CountermeasuresAndTheWeaponsReductionOfThem) {
    struct Case {
        const char* what;
        bool ecm, ecm4;
        std::string em;
        Columns weapon;
        std::string lines;  // the reduction lines under the heading
        int32_t chance;     // base 5, grade 0
    };
    const std::vector<Case> cases{
        {"ECM4 and ECMMod 2", false, true, "", {{"ECMMod", Variant(2)}}, "Reduced Effect of ECM: +2 to attack roll\r\n", 3},
        {"ECM4 and ECMMod -1", false, true, "", {{"ECMMod", Variant(-1)}}, "", 1},
        {"both ECM boxes and EM: ECM4 alone", true, true, "5", {}, "", 1},
        {"EM 5, fighter", false, false, "5", {{"FighterWeapon", Variant(true)}}, "Reduced Effect of EM: +3 to attack roll\r\n", 3},
        {"EM 1, fighter", false, false, "1", {{"FighterWeapon", Variant(true)}}, "Reduced Effect of EM: +1 to attack roll\r\n", 5},
        {"EM 5, ECMMod 2", false, false, "5", {{"ECMMod", Variant(2)}}, "", 0},
        {"EM 2.5", false, false, "2.5", {}, "", 3},
        {"EM 3.5", false, false, "3.5", {}, "", 1},
        {"ECM, unaffected", true, false, "", {{"UnAffectedByECM", Variant(true)}},
         "This weapon is not affected by ECM: +3 to attack roll\r\n", 5},
        {"EM 6, unaffected", false, false, "6", {{"UnAffectedByECM", Variant(true)}},
         "This weapon is not affected by ECM: +6 to attack roll\r\n", 5},
        {"EM 5, fighter and unaffected", false, false, "5", {{"FighterWeapon", Variant(true)}, {"UnAffectedByECM", Variant(true)}},
         "Reduced Effect of EM: +3 to attack roll\r\nThis weapon is not affected by ECM: +5 to attack roll\r\n", 5},
        {"ECM, ECMMod 2 and unaffected", true, false, "", {{"ECMMod", Variant(2)}, {"UnAffectedByECM", Variant(true)}},
         "Reduced Effect of ECM: +2 to attack roll\r\nThis weapon is not affected by ECM: +3 to attack roll\r\n", 5},
        {"nothing in force", false, false, "-3", {{"UnAffectedByECM", Variant(true)}}, "", 5},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int32_t w = laser("W" + std::to_string(++n), c.weapon);
        ResolverSetup s = setup();
        fire(s, 2, w, 0, "1");
        s.defender.ecm = c.ecm, s.defender.ecm4 = c.ecm4, s.defender.emPoints = c.em;
        dice::script({10});
        const std::string report = resolve(s).report;
        EXPECT_TRUE(inReport(report, "Affected by EDM: No\r\n" + c.lines + "\r\nRange Band 1: ")) << c.what << "\n" << report;
        EXPECT_TRUE(inReport(report, "Chance To Hit: " + std::to_string(c.chance) + "\r\n")) << c.what;
        EXPECT_TRUE(inReport(report, "\r\n3) W" + std::to_string(n) + "\r\n")) << "weapon type 3 keeps its number";
    }

    // ECCM buys back only what still works against the weapon: 5 against -3 with ECMMod 1 adds 2.
    const int32_t w = laser("Eccm", {{"ECMMod", Variant(1)}});
    ResolverSetup s = setup();
    fire(s, 0, w, 0, "1");
    s.defender.ecm = true;
    s.groups[0].eccm = "5";
    dice::script({10});
    EXPECT_TRUE(inReport(resolve(s).report, "ECCM Bonus: +2 to attack\r\nChance To Hit: 5\r\n"));
}

TEST_F(ResolverTest, TheFourPenaltiesTakeFifteenOrTwelveAndFireControlRoundsHalfToEven) {
    for (const std::string type : {"", "B", "b"}) {
        const int32_t w = laser("P" + type, {{"Type", Variant(type)}}, 20);
        ResolverSetup s = setup();
        fire(s, 0, w, 5, "1");
        GradeGroup& g = s.groups[5];
        g.grade = kGradeAverage, g.noCrewQuarters = g.transit = g.detuning = g.noMultiplex = true;
        dice::script({10});
        const std::string report = resolve(s).report;
        const bool b = type == "B";
        EXPECT_TRUE(inReport(report, std::string("No Crew Quarters: -2 to attack\r\nFirst Turn of Transit: -3 to attack\r\nDetuning: -") +
                                    (b ? "3" : "6") + " to attack\r\nNo Multiplex Tracking: -4 to attack\r\nChance To Hit: " +
                                    (b ? "8" : "5") + "\r\n"))
            << type;
        EXPECT_TRUE(inReport(report, "Range Band 6: \r\n"));
    }
    struct Fc {
        std::string box;
        int toHit;
        std::string lines;
    };
    for (const Fc& c : {Fc{"2.5", 5, "Fire Control Bonus: +2.5 to attack\r\nChance To Hit: 8\r\n"},
                        Fc{"2.5", 4, "Fire Control Bonus: +2.5 to attack\r\nChance To Hit: 6\r\n"},
                        Fc{"0.4", 4, "Fire Control Bonus: +0.4 to attack\r\nChance To Hit: 4\r\n"},
                        Fc{"-2", 4, "Grade Modifier: 0\r\nChance To Hit: 4\r\n"}}) {
        const int32_t w = laser("F", {}, c.toHit);
        ResolverSetup s = setup();
        fire(s, 0, w, 0, "1");
        s.groups[0].fireControl = c.box;
        dice::script({10});
        EXPECT_TRUE(inReport(resolve(s).report, c.lines)) << c.box << " " << c.toHit;
    }
}

TEST_F(ResolverTest, ShotsHitsAndTheWeaponOutOfRange) {
    const int32_t w = laser("Twin", {{"MultipleShots", Variant(2)}, {"MaxRange", Variant(5)}, {"StaticDamage", Variant(10)}}, 9);
    ResolverSetup s = setup();
    fire(s, 0, w, 0, "3");
    fire(s, 0, w, 1, "2.5");
    fire(s, 0, w, 2, "-1");  // no lines at all
    s.groups[0].range = "5";
    s.groups[1].range = "6";
    dice::script({1, 2, 3, 10, 9, 1});  // six shots at 9: the 10 misses
    const VolleyResult r = resolve(s);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_TRUE(inReport(r.report, "Chance To Hit: 9\r\nShots: 3\r\nHits: 5\r\nDamage per Hit: 10\r\n"));
    EXPECT_TRUE(inReport(r.report, "Range: 6\r\nGrade Modifier: 0\r\nChance To Hit: 9\r\nShots: 2.5\r\nHits: 0 (Weapon out of range)\r\n"
                              "Damage per Hit: 10\r\n"));
    EXPECT_FALSE(inReport(r.report, "Range Band 3"));
    EXPECT_EQ(r.weaponSlots[0].weaponsFired, 3);
    EXPECT_EQ(r.weaponSlots[0].groupDamagePerHit[0], 0);
    EXPECT_TRUE(inReport(r.report, "Twin: 5 (Total Hits) * 10 (Damage at all ranges) = 50\r\n"));

    // Do Not Fire: totalled with no name and 0 hits.
    s.weapons[0].doNotFire = true;
    const VolleyResult idle = resolve(s);
    EXPECT_TRUE(inReport(idle.report, "\r\n Total Hits: 0\r\n"));
    EXPECT_EQ(idle.boxes[0].hits, "0");
    EXPECT_EQ(idle.boxes[0].damage, "0");
}

TEST(RollHits, TheReRollRuleOutsideOneToNine) {
    struct Case {
        int32_t target;
        std::initializer_list<int> faces;
        int32_t hits;
    };
    for (const Case& c : {Case{5, {5, 6}, 1}, {12, {10, 7}, 1}, {12, {10, 8}, 0}, {12, {9}, 1}, {0, {1, 5}, 1}, {0, {1, 6}, 0},
                          {0, {2}, 0}, {-5, {1, 1}, 0}, {15, {10, 10}, 1}}) {
        dice::clearScript();
        dice::script(c.faces);
        const int32_t shots = c.target == 5 ? 2 : 1;
        EXPECT_EQ(RollHits(c.target, shots), c.hits) << c.target;
        EXPECT_EQ(dice::scriptedLeft(), 0u) << c.target;
    }
    EXPECT_EQ(RollHits(5, 0), 0);
    EXPECT_EQ(RollHits(5, -3), 0);
}

TEST_F(ResolverTest, PointDefenceTriplesThenDoublesAndLeavesTheBlindSpotAlone) {
    // Point Defence Cluster: to hit 5, 2 shots, up to three together. Five systems: 10 shots
    // against 4 interceptable hits give 2 tripled and 4 doubled.
    const int32_t w = laser("Missile", {{"AffectedByPD", Variant(true)}}, 20);
    ResolverSetup s = setup();
    fire(s, 0, w, 0, "4");
    fire(s, 0, w, 1, "2");
    s.groups[1].blindSpot = true;
    s.defender.pd[0] = {0, "5", kGradeAverage, false, false};
    dice::script({1, 1, 1, 1, 1, 1, 1, 10, 1, 10});
    VolleyResult r = resolve(s);
    EXPECT_TRUE(inReport(r.report, "\r\nTotal Interceptable Missile Hits: 4\r\nTotal Point Defence Shots: 10\r\n"
                              "\r\nMaximum number of tripled PD Shots: 2\r\nMaximum number of doubled PD Shots: 4\r\n\r\nPOINT DEFENCE\r\n"
                              "\r\nMissile: \r\n\r\nRange Band 1: \r\nHits before point defence: 4\r\n\r\n"
                              "Shot by PD Type 1 (Tripled)  To Hit: 7   Hit\r\nShot by PD Type 1 (Tripled)  To Hit: 7   Miss\r\n"
                              "Shot by PD Type 1 (Doubled)  To Hit: 6   Hit\r\nShot by PD Type 1 (Doubled)  To Hit: 6   Miss\r\n"
                              "\r\nMissile Total Hits: 4\r\n"))
        << r.report;
    EXPECT_FALSE(inReport(r.report, "Range Band 2: \r\nHits before point defence"));
    EXPECT_EQ(r.boxes[0].hits, "6");
    EXPECT_EQ(r.boxes[0].afterPD, "4");
    EXPECT_EQ(r.weaponSlots[0].groupHits[0], 2);
    EXPECT_EQ(r.weaponSlots[0].groupHits[1], 2);

    // Two rows share the allowances but each row's own shots decide: row 1 (2 shots) doubles the
    // first hit, row 2 (10 shots of the Mk2) triples the other three. No Q, transit and the game's
    // point defence rule lower the number.
    s.groups[1].blindSpot = false;
    s.weapons[0].numbers[1] = "0";
    s.defender.pd[0] = {0, "1", kGradeAverage, true, false};
    s.defender.pd[1] = {1, "5", kGradeCrack, false, true};
    dice::script({1, 1, 1, 1, 10, 10, 10, 10});
    r = resolve(s, true);
    EXPECT_TRUE(inReport(r.report, "Shot by PD Type 1 (Doubled) (No Q)  To Hit: 3   Miss\r\n"
                              "Shot by PD Type 2 (Tripled) (Transit)  To Hit: 7   Miss\r\n"
                              "Shot by PD Type 2 (Tripled) (Transit)  To Hit: 7   Miss\r\n"
                              "Shot by PD Type 2 (Tripled) (Transit)  To Hit: 7   Miss\r\n"))
        << r.report;

    // Fewer shots than hits: single engagements until the shots run out; the rest stay.
    s.defender.pd[0] = {0, "1", kGradeAverage, false, false};
    s.defender.pd[1].number = "";
    dice::script({1, 1, 1, 1, 1, 10});
    r = resolve(s);
    EXPECT_TRUE(inReport(r.report, "Maximum number of tripled PD Shots: 0\r\nMaximum number of doubled PD Shots: 0\r\n"));
    EXPECT_TRUE(inReport(r.report, "Hits before point defence: 4\r\n\r\nShot by PD Type 1   To Hit: 5   Hit\r\n"
                                   "Shot by PD Type 1   To Hit: 5   Miss\r\n\r\nMissile Total Hits: 3\r\n"))
        << r.report;

    // A row without a crew grade does not fire.
    s.defender.pd[1].number = "";
    s.defender.pd[0].grade = -1;
    dice::script({1, 1, 1, 1});
    r = resolve(s);
    EXPECT_TRUE(inReport(r.report, "Total Point Defence Shots: 0\r\n"));
    EXPECT_FALSE(inReport(r.report, "Shot by PD"));
    EXPECT_EQ(r.boxes[0].afterPD, "4");
}

TEST_F(ResolverTest, PointDefenceAllowancesDecideEachEngagementOfOneRow) {
    // One systems' worth of shots per box unit, so the box gives S; every engagement misses, so
    // the tags and the shots left show how the allowances were spent.
    struct Case {
        int multiple;
        const char* interceptable;  // H
        const char* systems;        // S
        int tripled, doubled;
        const char* tags;           // the engagements in order: T, D or s
    } cases[] = {
        {3, "4", "10", 2, 4, "TTDD"},   // the shots go 10, 7, 4, 2, 0
        {3, "6", "9", 0, 3, "DDDsss"},
        {2, "3", "10", 4, 3, "DDD"},   // no row of multiple 2 triples: four shots left over
    };
    const int32_t w = laser("Missile", {{"AffectedByPD", Variant(true)}}, 20);
    for (const Case& c : cases) {
        db().execute("UPDATE PointDefence SET Shots = 1, Multiple = ? WHERE PointDefenceID = 1", {c.multiple});
        reloadRules();
        ResolverSetup s = setup();
        fire(s, 0, w, 0, c.interceptable);
        s.defender.pd[0] = {0, c.systems, kGradeAverage, false, false};
        const int h = std::stoi(c.interceptable);
        dice::clearScript();
        for (int i = 0; i < h; ++i) dice::script({1});
        for (int i = 0; i < h; ++i) dice::script({10});
        const VolleyResult r = resolve(s);
        SCOPED_TRACE(std::string("H ") + c.interceptable + " S " + c.systems + " multiple " + std::to_string(c.multiple));
        EXPECT_TRUE(inReport(r.report, "Maximum number of tripled PD Shots: " + std::to_string(c.tripled) +
                                           "\r\nMaximum number of doubled PD Shots: " + std::to_string(c.doubled) + "\r\n"))
            << r.report;
        std::string tags;
        for (size_t at = r.report.find("Shot by PD Type 1 "); at != std::string::npos; at = r.report.find("Shot by PD Type 1 ", at + 1)) {
            const std::string rest = r.report.substr(at + 18, 9);
            tags += rest.rfind("(Tripled)", 0) == 0 ? 'T' : rest.rfind("(Doubled)", 0) == 0 ? 'D' : 's';
        }
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(r.boxes[0].afterPD, c.interceptable);
        EXPECT_EQ(dice::scriptedLeft(), 0u);
    }
}

TEST_F(ResolverTest, EDMsStopHitsAndTheDamageIsTotalled) {
    const int32_t m = laser("Missile", {{"AffectedByEDM", Variant(true)}, {"StaticDamage", Variant(6)}}, 20);
    const int32_t g = laser("Gun", {{"D1", Variant(4)}, {"D2", Variant(5)}}, 20);
    ResolverSetup s = setup();
    fire(s, 0, m, 0, "4");
    fire(s, 1, g, 0, "1");
    fire(s, 1, g, 1, "2");
    s.groups[1].range = "2";
    s.defender.edMissiles = "1";
    dice::script({1, 1, 1, 1, 1, 1, 1, 3, 4, 1, 10});
    const VolleyResult r = resolve(s);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
    EXPECT_TRUE(inReport(r.report, "\r\nEDMs\r\nChance to stop missiles: 3\r\n\r\nMissile: \r\n\r\nRange Band 1: \r\n"
                              "Hits before EDMs: 4\r\nHits after EDMs: 2\r\n"
                              "\r\nDAMAGE \r\n\r\nMissile: 2 (Total Hits) * 6 (Damage at all ranges) = 12\r\n"
                              "\r\nGun\r\nRange Band 1:  1 (Hits) * 4 (Damage) = 4\r\nRange Band 2:  2 (Hits) * 5 (Damage) = 10\r\n"
                              "Weapon Damage 14\r\n\r\nTotal Damage 26\r\n"))
        << r.report;
    EXPECT_EQ(r.boxes[0].afterPD, "4");
    EXPECT_EQ(r.boxes[0].afterEDM, "2");
    EXPECT_EQ(r.boxes[1].afterEDM, "3");
    EXPECT_EQ(r.volleyDamage, 26);
    EXPECT_EQ(r.totalDamage, "26");
}

TEST_F(ResolverTest, ASeededVolleyReplaysToTheSameReport) {
    const int32_t m = laser("Missile", {{"AffectedByPD", Variant(true)}, {"AffectedByEDM", Variant(true)}, {"MultipleShots", Variant(3)}});
    const int32_t g = laser("Gun", {{"StaticDamage", Variant(3)}}, 7);
    ResolverSetup s = setup();
    fire(s, 0, m, 0, "20");
    fire(s, 0, m, 3, "7");
    fire(s, 1, g, 2, "12");
    s.groups[3].range = "9";
    s.defender.pd[0] = {0, "6", kGradeAverage, false, false};
    s.defender.pd[2] = {1, "3", kGradeCrack, true, false};
    s.defender.edMissiles = "2";
    dice::seed(20261218);
    const VolleyResult first = resolve(s);
    dice::seed(20261218);
    const VolleyResult again = resolve(s);
    EXPECT_EQ(first.report, again.report);
    EXPECT_TRUE(inReport(first.report, "Shot by PD Type"));
    EXPECT_TRUE(inReport(first.report, "Hits after EDMs"));
}

TEST(ResolverSetup, TheCountermeasureBoxesExcludeOneAnother) {
    ResolverDefender d;
    d.ecm4 = true;
    d.emPoints = "3";
    tickECM(d, true);
    EXPECT_TRUE(d.ecm);
    EXPECT_FALSE(d.ecm4);
    EXPECT_EQ(d.emPoints, "0");
    tickECM(d, false);
    EXPECT_FALSE(d.ecm || d.ecm4);
    EXPECT_EQ(d.emPoints, "0");
    tickECM4(d, true);
    setEMPoints(d, "0");
    EXPECT_TRUE(d.ecm4);
    setEMPoints(d, "2");
    EXPECT_FALSE(d.ecm || d.ecm4);
    EXPECT_EQ(resolverCaption(true), "Advanced Weapon Resolver (Note: Point Defence -1 to hit)");
    EXPECT_EQ(resolverCaption(false), "Advanced Weapon Resolver");
}

namespace {

class VolleyTest : public ResolverTest {
protected:
    void SetUp() override {
        ResolverTest::SetUp();
        techSystem(db(), 9001, "H");
        setSpaceMasterMode(true);
    }
    // A target of `systems` hull systems with 10 XO and 3 XOG racks, and a firer holding
    // `rounds` of `weaponID` in its magazine.
    void battle(int systems, int32_t weaponID, int rounds) {
        target = damageableShip(db(), {{9001, systems}}, {}, {{"XORacks", Variant(10)}, {"XOGRacks", Variant(3)}});
        firer = damageableShip(db(), {{9001, 5}});
        setCurrentGameId(GameId(db().scalar("select GameID from Race where RaceID = ?", {target.race}).toLong()));
        // One battle: the firer's race is of the target's game.
        db().execute("UPDATE Race SET GameID = ? WHERE RaceID = ?", {Variant(currentGameId()), Variant(firer.race)});
        insert("ShipWeapon", {{"ShipID", Variant(firer.ship)}, {"WeaponID", Variant(weaponID)}, {"Number", Variant(rounds)},
                              {"OrdnanceName", Variant("Shell")}});
        to.targetShipID = ShipId(static_cast<int32_t>(target.ship));
        to.firingShipID[0] = ShipId(static_cast<int32_t>(firer.ship));
        to.attackerText = "Fleet One Attacking:  CA Firer";
        to.defenderText = "BB Target";
        to.battleTurn = 3;
        to.access = currentAccess();
    }
    long long shipValue(const char* column, long long ship) {
        return db().scalar(std::string("select ") + column + " from Ship where ShipID = ?", {ship}).toLong();
    }
    long long count(const std::string& sql) { return db().scalar(sql).toLong(); }
    BuiltShip target, firer;
    VolleyTarget to;
};

}  // namespace

TEST_F(VolleyTest, DamageGoesIntoTheTargetAndItsRacksAndTheVolleyIsLoggedAndSpent) {
    // The gun heads the weapon list: the first entry spends its rounds like any other.
    const int32_t gun = laser("Gun", {{"D1", Variant(5)}, {"DisplayOrder", Variant(-1)}}, 20);
    const int32_t primary = laser("Primary", {{"StaticDamage", Variant(4)}, {"DamageType", Variant(3)}}, 20);
    battle(40, gun, 5);
    insert("ShipXO", {{"ShipID", Variant(target.ship)}, {"WeaponID", Variant(gun)}, {"Number", Variant(2)}, {"XOSize", Variant(2)}});
    ResolverSetup s = setup();
    fire(s, 0, gun, 0, "1");
    fire(s, 1, primary, 0, "3");
    dice::script({1, 1, 1, 1});
    const VolleyResult r = resolve(s);
    ASSERT_EQ(r.volleyDamage, 17);
    ASSERT_EQ(lists.weaponPosition(gun), 0);
    // A volley handed a weapon that is no longer among the rules applies nothing.
    VolleyResult gone = r;
    gone.weaponSlots[1].WeaponID = WeaponId(1900000000);
    ApplyVolley stale{to.access, gone, s, to};
    EXPECT_EQ(run(stale).refusal, "The weapon is gone");
    EXPECT_EQ(shipValue("DamagedXO", target.ship), 0);
    EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 5);
    // Only the 5 points of the gun reach the racks; the draw hits racks 1 and 2 of the loaded ones,
    // both holding the first item.
    dice::script({1, 2, 5, 6, 7});
    ApplyVolley volley{to.access, r, s, to};
    ASSERT_TRUE(run(volley).done);
    const VolleyApplied& a = volley.applied;
    ASSERT_TRUE(a.applied);
    EXPECT_FALSE(a.destroyed);
    EXPECT_EQ(shipValue("DamagedXO", target.ship), 5);
    EXPECT_EQ(shipValue("DamagedXOG", target.ship), 3);
    EXPECT_EQ(count("select Number from ShipXO where ShipID = " + std::to_string(target.ship)), 1);
    EXPECT_EQ(shipValue("DamageTurn", target.ship), 3);
    EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 4);
    EXPECT_EQ(shipValue("LastFired", firer.ship), 3);
    EXPECT_EQ(shipValue("Active", firer.ship), 1);
    EXPECT_GT(count("select count(*) from DamagedComponent where ShipID = " + std::to_string(target.ship)), 0);
    const std::string expected = "Fleet One Attacking:  CA Firer\r\nTarget: BB Target\r\n1x Gun:  Hits: 1  Damage: 5\r\n"
                                 "3x Primary:  Hits: 3  Damage: 12\r\nTotal Damage: 17\r\nBB Target" +
                                 damage::AssessDamage(ShipId(static_cast<int32_t>(target.ship)), false) + "\r\n\r\n";
    EXPECT_EQ(a.combatReport, expected);
    EXPECT_EQ(ordnance::SaveCombatLog("", true), expected);
    // The firer's race and the target's keep it in their own logs; a race that took no part, none.
    const long long onlooker = build::race(db(), currentGameId().value()).insert();
    for (const auto& [race, log] : std::vector<std::pair<long long, std::string>>{{firer.race, expected}, {target.race, expected}, {onlooker, ""}}) {
        EXPECT_EQ(ordnance::SaveRaceCombatLog(RaceId(static_cast<int32_t>(race)), "", true), log) << race;
    }
}

// The volley applies the damage its hits deal: a result whose damage boxes and total say more or
// less than its hits (handed over by hand) applies, logs and spends as the resolved one does.
TEST_F(VolleyTest, TheDamageAppliedIsWhatTheHitsDealNotWhatTheBoxesSay) {
    const int32_t gun = laser("Gun", {{"D1", Variant(5)}}, 20);
    struct Case {
        const char* as;
        int32_t total;
        const char* box;
    };
    const Case cases[] = {{"as resolved", -1, nullptr}, {"raised", 1000000, "1000000"}, {"cleared", 0, "0"}};
    std::optional<std::tuple<std::string, long long, long long>> resolved;
    for (const Case& c : cases) {
        battle(40, gun, 5);
        ResolverSetup s = setup();
        fire(s, 0, gun, 0, "1");
        dice::script({1});
        VolleyResult r = resolve(s);
        ASSERT_EQ(r.volleyDamage, 5);
        if (c.box) {
            r.volleyDamage = c.total;
            r.totalDamage = r.boxes[0].damage = c.box;
        }
        ApplyVolley volley{to.access, r, s, to};
        ASSERT_TRUE(run(volley).done) << c.as;
        const auto outcome = std::make_tuple(volley.applied.combatReport, shipValue("DamagedXO", target.ship),
                                             count("select coalesce(sum(Number), 0) from DamagedComponent where ShipID = " + std::to_string(target.ship)));
        EXPECT_TRUE(inReport(std::get<0>(outcome), "1x Gun:  Hits: 1  Damage: 5\r\nTotal Damage: 5\r\n")) << c.as;
        if (!resolved) resolved = outcome;
        EXPECT_EQ(outcome, *resolved) << c.as;
        EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 4) << c.as;
    }
}

// The hits are rolled in the window, so a volley is taken only as its weapons and shots allow: a
// slot handed over with figures no roll of its set-up gives is refused and applies nothing.
TEST_F(VolleyTest, AVolleyIsTakenOnlyAsItsWeaponsAndShotsAllow) {
    const int32_t gun = laser("Gun", {{"D1", Variant(5)}, {"MaxRange", Variant(5)}}, 20);
    battle(40, gun, 10);
    ResolverSetup s = setup();
    fire(s, 0, gun, 0, "2");
    fire(s, 0, gun, 1, "1");
    dice::script({1, 1, 1});
    const VolleyResult r = resolve(s);
    ASSERT_EQ(r.weaponSlots[0].Hits, 3);
    struct Case {
        const char* as;
        std::function<void(VolleyWeapon&, ResolverSetup&)> forge;
    };
    const Case cases[] = {
        {"more hits than the group's shots", [](VolleyWeapon& w, ResolverSetup&) { ++w.groupHits[0], ++w.Hits; }},
        {"hits in a group that fired nothing", [](VolleyWeapon& w, ResolverSetup&) { w.groupHits[2] = 1, ++w.Hits; }},
        {"hits below none", [](VolleyWeapon& w, ResolverSetup&) { w.groupHits[1] = -1, w.Hits = 1; }},
        {"hits out of the weapon's range", [](VolleyWeapon&, ResolverSetup& x) { x.groups[1].range = "7"; }},
        {"a total not the groups' hits", [](VolleyWeapon& w, ResolverSetup&) { w.Hits = 2000000000; }},
        {"a damage per hit not the weapon's at the range", [](VolleyWeapon& w, ResolverSetup&) { w.groupDamagePerHit[0] = 2000000000; }},
        {"a static damage the weapon has not", [](VolleyWeapon& w, ResolverSetup&) { w.StaticDamage = 1000; }},
        {"another damage type", [](VolleyWeapon& w, ResolverSetup&) { w.DamageType = 3; }},
        {"more weapons fired than the boxes say", [](VolleyWeapon& w, ResolverSetup&) { w.weaponsFired = 4; }},
    };
    for (const Case& c : cases) {
        VolleyResult forged = r;
        ResolverSetup set = s;
        c.forge(forged.weaponSlots[0], set);
        ApplyVolley volley{to.access, forged, set, to};
        EXPECT_EQ(run(volley).refusal, kVolleyNotResolved) << c.as;
        EXPECT_EQ(count("select count(*) from DamagedComponent where ShipID = " + std::to_string(target.ship)), 0) << c.as;
        EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 10) << c.as;
    }
    // The volley as resolved is taken.
    ApplyVolley volley{to.access, r, s, to};
    ASSERT_TRUE(run(volley).done);
    EXPECT_TRUE(inReport(volley.applied.combatReport, "3x Gun:  Hits: 3  Damage: 15\r\n")) << volley.applied.combatReport;
}

TEST_F(VolleyTest, ADestroyedTargetIsMarkedOrDeletedAsTheRefereeAnswers) {
    const int32_t gun = laser("Gun", {{"D1", Variant(50)}}, 20);
    for (const bool remove : {false, true}) {
        battle(2, gun, 5);
        ResolverSetup s = setup();
        fire(s, 0, gun, 0, "1");
        dice::script({1});
        const VolleyResult r = resolve(s);
        dlg.answers = remove ? std::deque<Answer>{Answer::Yes, Answer::Yes} : std::deque<Answer>{Answer::No};
        dlg.clear();
        ApplyVolley volley{to.access, r, s, to};
        ASSERT_TRUE(run(volley).done);
        VolleyApplied a = volley.applied;
        EXPECT_TRUE(a.destroyed);
        EXPECT_EQ(a.deleteQuestion.rfind("All systems on board Target have been eliminated. Do you wish to delete this unit?", 0), 0u);
        // The resolver asks; a Yes deletes it.
        if (dialogs().yesNo(a.deleteQuestion, kUnitDestroyedTitle)) {
            damage::RemoveShip remove{currentAccess(), ShipId(static_cast<int32_t>(target.ship))};
            if (dialogs().yesNo(damage::removeShipQuestion(remove.shipID, false))) a.targetDeleted = run(remove).done;
        }
        EXPECT_EQ(a.targetDeleted, remove);
        ASSERT_FALSE(dlg.shown.empty());
        EXPECT_TRUE(inReport(a.combatReport, "Total Damage: 50\r\nTarget is Destroyed\r\n\r\n"));
        EXPECT_EQ(count("select count(*) from Ship where ShipID = " + std::to_string(target.ship)), remove ? 0 : 1);
        if (!remove) {
            EXPECT_EQ(shipValue("Destroyed", target.ship), 1);
            EXPECT_EQ(shipValue("DamagedXO", target.ship), 0);  // no rack damage, no damage turn
            EXPECT_EQ(shipValue("DamageTurn", target.ship), 0);
        }
        EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 4);
    }
}

TEST_F(VolleyTest, AVolleyThatFailsOrIsNotAllowedAppliesNothing) {
    const int32_t gun = laser("Gun", {{"D1", Variant(5)}}, 20);
    battle(40, gun, 2);
    ResolverSetup s = setup();
    fire(s, 0, gun, 0, "3");
    dice::script({1, 1, 1});
    VolleyResult r = resolve(s);
    const auto nothingApplied = [&] {
        EXPECT_EQ(count("select count(*) from DamagedComponent where ShipID = " + std::to_string(target.ship)), 0);
        EXPECT_EQ(count("select Number from ShipWeapon where ShipID = " + std::to_string(firer.ship)), 2);
        EXPECT_EQ(shipValue("LastFired", firer.ship), 0);
        EXPECT_EQ(ordnance::SaveCombatLog("", true), "");
    };
    const auto shoot = [&](const VolleyTarget& at) {
        ApplyVolley volley{at.access, r, s, at};
        const CommandResult done = run(volley);
        EXPECT_EQ(done.done, volley.applied.applied);
        return done;
    };
    // The firer holds 2 rounds and fired 3: refused when the ordnance is spent, after the damage.
    EXPECT_FALSE(shoot(to).done);
    EXPECT_TRUE(dlg.sawText("The ship holds only 2 rounds of Shell, not the 3 fired"));
    nothingApplied();

    // Another race's ships fire only with the Space Master's access (the window asks for it).
    s.weapons[0].numbers[0] = "1";
    dice::script({1});
    r = resolve(s);
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(target.race));
    to.access = currentAccess();
    dlg.clear();
    EXPECT_EQ(shoot(to).refusal, kFireNeedsRights);
    nothingApplied();
    // So does a volley with no firer; one whose firer is gone is refused as such.
    VolleyTarget unmanned = to;
    unmanned.firingShipID = {};
    EXPECT_EQ(shoot(unmanned).refusal, kFireNeedsRights);
    VolleyTarget ghost = to;
    ghost.firingShipID[1] = ShipId(static_cast<int32_t>(firer.ship + 100));
    setLoggedOnRace(RaceId(firer.race));
    ghost.access = currentAccess();
    EXPECT_EQ(shoot(ghost).refusal, "The ship is gone");
    nothingApplied();

    // The owner of the firing ship may fire them; no target applies nothing.
    EXPECT_EQ(shoot(to).refusal, kFireNeedsRights) << "the access of the race logged on before has ended";
    to.access = currentAccess();
    VolleyTarget none = to;
    none.targetShipID = ShipId();
    EXPECT_EQ(shoot(none).refusal, kVolleyNeedsTarget);
    EXPECT_TRUE(shoot(to).done);
}

TEST_F(ResolverTest, PresetsBelongToTheirGameAndNoneIsNeitherSavedNorLoaded) {
    const long long gameA = build::game(db()).insert(), gameB = build::game(db()).insert();
    setCurrentGameId(GameId(gameA));
    ResolverSetup s = setup();
    s.weapons[1].weapon = 2;
    s.weapons[1].numbers[4] = "2.5";
    s.groups[5].blindSpot = true;
    s.groups[2].grade = 1;
    s.groups[2].range = "7";
    s.groups[3].fireControl = "2";
    for (auto& p : s.defender.pd) p.number = "0";  // an empty box comes back as 0
    s.defender.pd[2] = {1, "3", 5, true, true};
    s.defender.emPoints = "2";
    s.defender.edMissiles = "1";
    EXPECT_FALSE(savePreset(0, s));
    EXPECT_EQ(presetRefusal(0, false), kPresetCannotBeModified);
    EXPECT_EQ(presetRefusal(16, false), "");
    EXPECT_EQ(db().scalar("select count(*) from Resolver").toLong(), 0);
    ASSERT_TRUE(savePreset(3, s));
    ASSERT_TRUE(savePreset(3, s));  // saved again over itself
    EXPECT_EQ(db().scalar("select count(*) from Resolver").toLong(), 1);

    ResolverSetup loaded = setup();
    loaded.defender.ecm = true;  // the EM points come back and clear the box, as typed
    ASSERT_TRUE(loadPreset(3, loaded, false, lists));
    EXPECT_EQ(loaded, s);
    EXPECT_FALSE(loaded.groups[4].blindSpot);
    EXPECT_EQ(loaded.weapons[0].numbers[0], "0");

    // An empty box and a number followed by a word come back as their numbers.
    s.weapons[1].numbers[4] = "";
    s.groups[2].range = "5 apples";
    ASSERT_TRUE(savePreset(4, s));
    ResolverSetup weaponsOnly = setup();
    const ResolverSetup before = weaponsOnly;
    ASSERT_TRUE(loadPreset(4, weaponsOnly, true, lists));
    EXPECT_EQ(weaponsOnly.weapons[1].weapon, 2);
    EXPECT_EQ(weaponsOnly.weapons[1].numbers[4], "0");
    EXPECT_EQ(weaponsOnly.groups, before.groups);
    EXPECT_EQ(weaponsOnly.defender, before.defender);
    ASSERT_TRUE(loadPreset(4, weaponsOnly, false, lists));
    EXPECT_EQ(weaponsOnly.groups[2].range, "5");

    dlg.clear();
    EXPECT_FALSE(loadPreset(0, weaponsOnly, false, lists));
    EXPECT_EQ(presetRefusal(0, true), kPresetCannotBeLoaded);
    EXPECT_EQ(presetRefusal(17, true), kPresetCannotBeLoaded);
    // Another game does not see them.
    setCurrentGameId(GameId(gameB));
    ResolverSetup other = setup();
    EXPECT_FALSE(loadPreset(3, other, false, lists));
    EXPECT_EQ(other, setup());
}
