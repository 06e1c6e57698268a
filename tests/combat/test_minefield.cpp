// One minefield pattern against one ship.
#include <gtest/gtest.h>

#include <regex>

#include "combat/minefield.h"
#include "core/dice.h"

using namespace vt;
using namespace vt::combat;

namespace {

PointDefenceType pd(int32_t toHit, int32_t shots, int32_t multiple, int32_t penalty = 1) {
    PointDefenceType t;
    t.id = 1;
    t.name = "PD";
    t.toHit = toHit;
    t.shots = shots;
    t.multiple = multiple;
    t.minePenalty = penalty;
    return t;
}

int countOf(const std::string& s, const std::string& part) {
    int n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Minefield, MinesAttackingAndOnTarget) {
    struct Case {
        MinefieldBoxes boxes;
        const char *attacking, *percent, *onTarget;
    } cases[] = {
        {{""}, "10", "100", "10"},
        {{"40"}, "10", "100", "10"},
        {{"41"}, "11", "100", "11"},
        {{"", "", "3"}, "10", "85", "9"},
        {{"", "", "3", {}, 0, false, false, true}, "10", "75", "8"},
        {{"", "", "", {}, 0, false, true, true}, "10", "70", "7"},
        {{"", "", "", {}, 0, false, false, true}, "10", "90", "9"},
        {{"", "", "3", {}, 0, true, true}, "10", "80", "8"},
        {{"", "", "3", {}, 0, true}, "10", "85", "9"},
        // No amount of EM makes the mines on target negative.
        {{"", "", "25", {}, 0, false, false, true}, "10", "0", "0"},
    };
    for (const auto& c : cases) {
        auto r = resolveMinefield(c.boxes, false);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value->minesAttacking, c.attacking);
        EXPECT_EQ(r.value->onTarget, c.onTarget) << c.percent;
        EXPECT_NE(r.value->report.find(std::string("Percentage on target after ECM\\EM\\EDM: ") + c.percent + "%\r\n"),
                  std::string::npos)
            << r.value->report;
    }
    auto none = resolveMinefield({"", "", "25"}, false);
    EXPECT_EQ(none.value->totalHits, "0");
    EXPECT_EQ(none.value->report.find("POINT DEFENCE"), std::string::npos);
}

TEST(Minefield, EnergyWeaponsNeedMinesweepingMode) {
    auto r = resolveMinefield({"", "2"}, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal.message, "Energy weapons cannot be used unless in minesweeping mode");
    EXPECT_EQ(r.refusal.focus, Field::Energy);
    EXPECT_TRUE(resolveMinefield({"", "-1"}, false).ok());
}

TEST(Minefield, CombinedShotsFollowTheBudgets) {
    // Nine mines on target (EDM), one type of multiple 3 with one shot a system.
    struct Case {
        const char* systems;
        int tripled, doubled, single;
    } cases[] = {{"9", 0, 0, 9}, {"12", 0, 3, 6}, {"20", 2, 7, 0}, {"27", 9, 0, 0}};
    for (const auto& c : cases) {
        dice::seed(3);
        MinefieldBoxes b{""};
        b.edm = true;
        b.sweeping = true;
        b.pd[0] = {pd(5, 1, 3), c.systems};
        auto r = resolveMinefield(b, false);
        ASSERT_TRUE(r.ok());
        const std::string& s = r.value->report;
        EXPECT_EQ(countOf(s, "(Tripled)"), c.tripled) << c.systems;
        EXPECT_EQ(countOf(s, "(Doubled)"), c.doubled) << c.systems;
        EXPECT_EQ(countOf(s, "Shot by PD Type 1 "), 9) << c.systems;
    }
    // A type of multiple 2 never triples: it doubles within the doubled budget alone.
    MinefieldBoxes b{""};
    b.edm = true;
    b.sweeping = true;
    b.pd[0] = {pd(5, 1, 2), "27"};
    auto r = resolveMinefield(b, false);
    EXPECT_EQ(countOf(r.value->report, "(Tripled)"), 0);
    EXPECT_EQ(countOf(r.value->report, "(Doubled)"), 9);
}

TEST(Minefield, ToHitNumbersAndTheOrderOfFire) {
    dice::seed(11);
    MinefieldBoxes b{""};
    b.edm = true;  // nine mines
    b.gradeMod = 1;
    b.noQuarters = true;
    b.pd[0] = {pd(5, 1, 1, 1), "2"};
    b.pd[1] = {pd(7, 1, 1, 0), "3"};
    // Not sweeping: each point defence shot loses its mine penalty and 2.
    auto r = resolveMinefield(b, true);
    ASSERT_TRUE(r.ok());
    const std::string& s = r.value->report;
    EXPECT_TRUE(std::regex_search(s, std::regex("Total Point Defence Shots: 5\r\nTotal Energy Weapon Shots: 0\r\n")));
    // Type 1: 5 - 1 (game rule) + 1 (grade) - 2 (no quarters) - 1 - 2 = 0; type 2: 7 - 1 + 1 - 2 - 0 - 2 = 3.
    EXPECT_EQ(countOf(s, "Shot by PD Type 1  (No Q)  To Hit: 0"), 2);
    EXPECT_EQ(countOf(s, "Shot by PD Type 2  (No Q)  To Hit: 3"), 3);
    EXPECT_LT(s.find("PD Type 1"), s.find("PD Type 2"));
    // Shots run out before the mines: the rest all hit.
    const int hit = countOf(s, "   Hit\r\n");
    EXPECT_EQ(r.value->totalHits, std::to_string(9 - hit));
    EXPECT_EQ(minefieldCaption(true), "Minefield Attack Resolution (for one minefield pattern) Note: Point Defence -1 to hit");

    // Energy weapons shoot once point defence is spent, and alone when none is typed.
    MinefieldBoxes e{"", "2"};
    e.sweeping = true;
    e.transit = true;
    auto er = resolveMinefield(e, true);
    ASSERT_TRUE(er.ok());
    EXPECT_EQ(countOf(er.value->report, "Shot by Energy weapon  (Transit)  To Hit: 2"), 2);
}
