// The carrier pod wave calculator's report.
#include <gtest/gtest.h>

#include "combat/carrierpods.h"

using namespace vt::combat;

namespace {

PodType darts(int32_t missiles = 4, int32_t toHit = 8) {
    PodType t;
    t.id = 1;
    t.name = "Swarm Pod";
    t.description = "Dart missiles";
    t.missiles = missiles;
    t.damage = 3;
    t.toHit = toHit;
    t.affectedByPD = true;
    return t;
}

std::string fire(const PodType& t, PodBoxes b) {
    auto r = fireCarrierPods(t, b);
    EXPECT_TRUE(r.ok()) << r.refusal.message;
    return r.ok() ? *r.value : std::string();
}

bool has(const std::string& report, const std::string& part) { return report.find(part) != std::string::npos; }

}  // namespace

TEST(CarrierPods, SurvivalRule) {
    const std::tuple<int, int, int> cases[] = {{20, 7, 6},  {5, 7, 2},  {3, 7, 1},   {10, 9, 1},  {20, 10, 1},
                                               {30, 10, 1}, {100, 14, 1}, {100, 15, 0}, {100, 0, 100}, {10, 20, 0}};
    for (auto [m, t, left] : cases) EXPECT_EQ(survivors(m, t), left) << m << " at " << t;
}

TEST(CarrierPods, InterpenetrationLosses) {
    const std::pair<int, int> cases[] = {{1, 0}, {3, 0}, {4, 1}, {10, 2}, {20, 3}, {30, 4}, {50, 8}, {70, 10}};
    for (auto [pods, lost] : cases) {
        PodBoxes b;
        b.pods = std::to_string(pods);
        b.targets = "1";
        const std::string r = fire(darts(), b);
        EXPECT_TRUE(has(r, "\r\nINTERPENETRATION\r\n" + std::to_string(lost) + " (15%) pods are destroyed by interpenetration\r\n" +
                               std::to_string(pods - lost) + " pods survive the transit\r\n"))
            << pods;
    }
}

TEST(CarrierPods, MinefieldRingsCostPodsAndPatterns) {
    PodBoxes b;
    b.pods = "20";  // 17 enter after interpenetration
    b.targets = "1";
    b.rings = "1";
    b.grav = true;
    std::string r = fire(darts(), b);
    EXPECT_TRUE(has(r, "MINEFIELD\r\n17 pods enter the minefield\r\n\r\n"
                       "0.6 patterns of mines are expended from one hex of ring 1 of the minefield\r\n\r\n"
                       "3 (19%) of the pods are destroyed by the minefield\r\n14 pods survive the minefield\r\n"));
    b.grav = false;
    r = fire(darts(), b);
    EXPECT_TRUE(has(r, "0.1 patterns of mines are expended in each of six hexes of ring 1 of the minefield\r\n"
                       "Total of 0.6 patterns expended\r\n"));
    b.rings = "4";
    EXPECT_TRUE(has(fire(darts(), b), "(57%) of the pods are destroyed by the minefield"));
    b.pods = "38";  // 32 enter
    b.rings = "1";
    b.grav = true;
    EXPECT_TRUE(has(fire(darts(), b), "1.2 patterns of mines are expended from one hex of ring 1"));
}

TEST(CarrierPods, GravDataWaveReportsEveryStep) {
    PodBoxes b;
    b.pods = "14";
    b.targets = "3";
    b.grav = true;
    b.pdShots = "5";
    b.edm = "1";
    const std::string expected =
        "NOTE: In certain parts of this calculation, fractions are rounded to the nearest whole number and odd pods or "
        "missiles discarded. This will make minimal difference to the final result but if anything will err the result "
        "on the side of caution\r\n\r\n"
        "14 Swarm Pod transit\r\n\r\n"
        "INTERPENETRATION\r\n2 (15%) pods are destroyed by interpenetration\r\n12 pods survive the transit\r\n\r\n"
        "PODS LAUNCH MISSILES\r\n"
        "The 12 pods are split between 3 targets, resulting in each target being attacked by 4 pods (FRN)\r\n\r\n"
        "Each group of 4 pods launches a volley of 16 Missiles.\r\n"
        "MISSILES ON TARGET\r\nThe calculation now switches to an examination of a single target\r\n\r\n"
        "Each missile will hit on a 8 or less\r\n13 missiles will be on target (FRD)\r\n\r\n"
        "POINT DEFENCE\r\n"
        "8x Dart missiles will pass through the point defence zone without being engaged\r\n"
        "Point defence will shoot at 5 missiles with a to hit number of 7\r\n"
        "3 of those missiles will be shot down (FRN)\r\n"
        "Therefore a total of 10x Dart missiles will survive point defence fire\r\n\r\n"
        "ENHANCED DRIVE MISSILES\r\n1 EDMs will distract 30% of all missiles\r\n"
        "7 missiles will therefore survive the EDMs\r\n\r\n"
        "DAMAGE TO TARGET\r\nEach Missile will inflict 3 points of damage\r\n"
        "Therefore the target will suffer 21 points of damage\r\n\r\n";
    EXPECT_EQ(fire(darts(), b), expected);

    b.pods = "13";  // 11 after losses: 2 targets get 4 pods, the example names the smaller group
    EXPECT_TRUE(has(fire(darts(), b), "using one of the smaller missile groups (12 missiles) as an example"));
    b.pods = "12";  // 10: one target with the larger group, no example clause
    EXPECT_FALSE(has(fire(darts(), b), "as an example"));
}

TEST(CarrierPods, PointDefenceDoublesAndTriples) {
    struct Case {
        const char *pods, *shots;
        bool doubleUp, tripleUp;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        // 13 missiles against 30 shots, doubling and tripling.
        {"15", "30", true, true,
         {"Point defence will triple up against 4 missiles using a to hit number of 9\r\n4 of those missiles will be shot down (FRN)\r\n"
          "Therefore 0 missiles will survive tripled point defence fire\r\n"
          "Point defence will double up against 9 missiles using a to hit number of 8\r\n7 of those missiles will be shot down (FRN)\r\n"
          "Therefore 2x Dart missiles will survive doubled point defence fire\r\n"
          "A total of 2 missiles survive all point defence fire\r\n\r\n"},
         {}},
        // 10 missiles, 30 shots, doubling only: limited to 20 shots, every missile doubled.
        {"12", "30", true, false, {"Point defence will double up against 10 missiles using a to hit number of 8\r\n"}, {"normally"}},
        // 10 missiles, 40 shots, both: every missile tripled, no doubling lines.
        {"12", "40", true, true, {"Point defence will triple up against 10 missiles"}, {"double up"}},
        // 3 missiles, 5 shots, no doubling: one shot each, the spare shots unfired; tripling alone is no doubling.
        {"3", "5", false, true,
         {"Point defence will shoot at all 3 missiles with a to hit number of 7\r\n2 of those missiles will be shot down (FRN)\r\n"
          "Therefore 1 missiles will survive point defence fire\r\n"},
         {"triple"}},
    };
    for (const auto& c : cases) {
        PodBoxes b;
        b.pods = c.pods;
        b.targets = "1";
        b.grav = true;
        b.pdShots = c.shots;
        b.doubleUp = c.doubleUp;
        b.tripleUp = c.tripleUp;
        const std::string r = fire(darts(1, 10), b);
        for (const auto& l : c.lines) EXPECT_TRUE(has(r, l)) << c.pods << "/" << c.shots << "\n" << r;
        for (const auto& l : c.absent) EXPECT_FALSE(has(r, l)) << c.pods << "/" << c.shots;
    }
    PodType immune = darts(1, 10);
    immune.affectedByPD = false;
    PodBoxes b;
    b.pods = "3";
    b.targets = "1";
    b.grav = true;
    b.pdShots = "50";
    EXPECT_TRUE(has(fire(immune, b), "POINT DEFENCE\r\nMissiles from this type of carrier pod are not affected by point defence\r\n"
                                     "DAMAGE TO TARGET\r\nEach Missile will inflict 3 points of damage\r\n"
                                     "Therefore the target will suffer 9 points"));
}

TEST(CarrierPods, WithoutGravDataTheSixGroupsSplitAndTheBreakdownIsExact) {
    PodBoxes b;
    b.pods = "24";  // 20 after losses: groups 4, 4, 3, 3, 3, 3
    b.targets = "2";
    std::string r = fire(darts(), b);
    EXPECT_TRUE(has(r, "Because the attacker has no grav data, the pods split into 2 groups of 4 and 4 groups of 3\r\n"));
    EXPECT_TRUE(has(r, "BREAKDOWN OF VOLLEY SIZES PER TARGET\r\n"
                       "1 targets are attacked by six volleys of 8x Dart missiles\r\n"
                       "0 targets are attacked by six volleys of 4x Dart missiles\r\n"
                       "One target is attacked by 2 volleys of 8x Dart missiles and 4 volleys of 4x Dart missiles\r\n\r\n"
                       "ESTIMATED DAMAGE (LARGER VOLLEYS)\r\n\r\n"));
    EXPECT_TRUE(has(r, "ESTIMATED DAMAGE (SMALLER VOLLEYS)\r\n\r\nMISSILES ON TARGET (PER VOLLEY)\r\n"
                       "For those targets attacked by six volleys of 4x Dart missiles\r\n"));
    EXPECT_TRUE(has(r, "NOTE: A target hit by mixed volley sizes"));

    b.pods = "17";  // 14: the third target receives nothing from the smaller groups
    b.targets = "3";
    r = fire(darts(), b);
    EXPECT_TRUE(has(r, "2 targets are attacked by six volleys of 4x Dart missiles\r\n"
                       "0 targets are attacked by six volleys of 0x Dart missiles\r\n"
                       "One target is attacked by 2 volleys of 4x Dart missiles and 4 volleys of 0x Dart missiles\r\n"));
    EXPECT_TRUE(has(r, "Therefore the target will suffer 0 points of damage"));

    b.pods = "28";  // 24: six groups of 4, two pods a target in every volley
    b.targets = "2";
    r = fire(darts(), b);
    EXPECT_TRUE(has(r, "the SBMHAWK pods split into six groups of 4\r\n"));
    EXPECT_TRUE(has(r, "BREAKDOWN OF VOLLEY SIZES PER TARGET\r\nMISSILES ON TARGET (PER VOLLEY)\r\n"
                       "The calculation now switches to an examination of a single target using a volley of 8x Dart missiles\r\n"));
    EXPECT_FALSE(has(r, "ESTIMATED DAMAGE"));
}

TEST(CarrierPods, Refusals) {
    struct Case {
        const char *pods, *targets;
        bool typed;
        const char* message;
        Field focus;
    } cases[] = {
        {"", "3", true, "Please enter the number of SBMHAWKs", Field::Pods},
        {"10", "", true, "Please enter the number of Targets", Field::Targets},
        {"10", "3", false, "Please choose the type of carrier pod", Field::PodType},
        {"10", "0.4", true, "Please enter a number of Targets from 1 to 10000", Field::Targets},
        {"-5", "3", true, "Please enter a number of SBMHAWKs from 0 to 100000", Field::Pods},
    };
    for (const auto& c : cases) {
        PodBoxes b;
        b.pods = c.pods;
        b.targets = c.targets;
        auto r = fireCarrierPods(c.typed ? std::optional<PodType>(darts()) : std::nullopt, b);
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.refusal.message, c.message);
        EXPECT_EQ(r.refusal.focus, c.focus);
    }
    // 0.4 pods pass the check and count as none.
    PodBoxes b;
    b.pods = "0.4";
    b.targets = "2";
    b.grav = true;
    EXPECT_TRUE(has(fire(darts(), b), "0 Swarm Pod transit"));
}
