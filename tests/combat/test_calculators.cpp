// The small calculators: quick fire, garrison, ramming, time and distance, speed, raid timing.
#include <gtest/gtest.h>

#include "combat/quickcalcs.h"
#include "core/dice.h"

using namespace vt;
using namespace vt::combat;

namespace {

struct DiceScript {
    explicit DiceScript(std::initializer_list<int> faces) { dice::script(faces); }
    ~DiceScript() { dice::clearScript(); }
};

}  // namespace

TEST(QuickFire, RollsHitsThenPointDefenceThenEdmPerHit) {
    QuickFireBoxes b{"2", {"2", "5", "1.5", "3", "4"}, {}};
    // A's four shots (two hit), then per hit: PD stops the first; the second passes PD, EDM stops it.
    DiceScript d{1, 6, 5, 10, 2, 9, 4};
    auto r = resolveQuickFire(b);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->a.totalHits, 2);
    EXPECT_EQ(r.value->a.totalDamage, "3");
    EXPECT_EQ(r.value->a.stoppedPD, 1);
    EXPECT_EQ(r.value->a.stoppedEDM, 1);
    EXPECT_EQ(r.value->a.remainingHits, 0);
    EXPECT_EQ(r.value->b.totalHits, 0);  // weapon B empty: no shots
    EXPECT_EQ(r.value->overallDamage, "0");
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

TEST(QuickFire, HalfDamageShowsAwayFromZeroAndShotsRoundOnce) {
    // 2.5 ships x 3 weapons = 7.5 shots, rounded once to 8; to-hit 10 hits every shot.
    QuickFireBoxes b{"2.5", {"3", "10", "1.5", "", ""}, {"1", "10", "1.5", "", ""}};
    auto r = resolveQuickFire(b);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->a.totalHits, 8);
    EXPECT_EQ(r.value->a.remainingDamage, "12");
    EXPECT_EQ(r.value->b.totalHits, 2);  // 2.5 shots round to 2
    EXPECT_EQ(r.value->b.remainingDamage, "3");
    EXPECT_EQ(r.value->overallDamage, "15");
}

TEST(QuickFire, Refusals) {
    struct Case {
        QuickFireBoxes boxes;
        const char* message;
        Field focus;
    } cases[] = {
        {{"", {"1", "5", "1", "", ""}, {}}, "Please enter number of ships firing", Field::Ships},
        {{"1", {"1", "x", "1", "", ""}, {}}, "Please enter maximum number to hit", Field::ToHit},
        {{"1", {"0", "5", "1", "", ""}, {}}, "Please enter number of weapons per ship", Field::Weapons},
        {{"1", {"1", "5", "", "", ""}, {}}, "Please enter damage per hit", Field::Damage},
        {{"1000", {"2000", "5", "1", "", ""}, {}}, "Too many shots to roll: at most 1000000 per weapon type", Field::Weapons},
    };
    for (const auto& c : cases) {
        auto r = resolveQuickFire(c.boxes);
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.refusal.message, c.message);
        EXPECT_EQ(r.refusal.focus, c.focus);
    }
}

TEST(Garrison, WorkedCases) {
    struct Case {
        GarrisonBoxes boxes;
        const char *minimum, *revolt;
    } cases[] = {
        {{"100", "20", "5", "3"}, "08", "12"},
        {{"1000", "10", "2", "-2", true, false}, "50", "60"},
        {{"2000", "8", "12", "0"}, "20", "24"},
        {{"600", "12", "3", "5", false, true}, "22", "28"},
        {{"100", "10", "-2", "-2"}, "05", "06"},
        {{"50", "10", "0", "0"}, "03", "03"},
        {{"100000", "10", "0", "0"}, "5,000", "6,000"},
        {{"100", "20", "5", "3", true, true}, "08", "12"},
        {{"-100", "20", "5", "3"}, "-08", "-12"},
    };
    for (const auto& c : cases) {
        auto r = calculateGarrison(c.boxes);
        ASSERT_TRUE(r.ok()) << c.boxes.population;
        EXPECT_EQ(garrisonText(r.value->minimum), c.minimum) << c.boxes.population;
        EXPECT_EQ(garrisonText(r.value->revolt), c.revolt) << c.boxes.population;
    }
}

TEST(Garrison, Refusals) {
    struct Case {
        GarrisonBoxes boxes;
        Field focus;
    } cases[] = {
        {{"", "20", "5", "3"}, Field::Population},
        {{"100", "abc", "5", "3"}, Field::Militancy},
        {{"100", "20", "", "3"}, Field::OccupierTech},
        {{"100", "20", "5", ""}, Field::OccupiedTech},
        {{"100", "131072", "5", "3"}, Field::Militancy},
    };
    for (const auto& c : cases) {
        auto r = calculateGarrison(c.boxes);
        ASSERT_FALSE(r.ok()) << static_cast<int>(c.focus);
        EXPECT_EQ(r.refusal.focus, c.focus);
    }
    EXPECT_EQ(calculateGarrison({"100", "20", "", "3"}).refusal.message, "Please enter the tech level of the occupying empire");
    // A tech level of blanks passes and counts 0.
    EXPECT_TRUE(calculateGarrison({"100", "20", " ", "3"}).ok());
}

TEST(Ramming, NetModifier) {
    struct Case {
        RamBoxes boxes;
        int32_t drm;
    } cases[] = {
        {{"1", "10", "2", "10", "2", ""}, 0},
        {{"1", "10", "2", "8", "4", "0"}, 2},
        {{"1", "10", "2", "8", "5", "0"}, 2},
        {{"1", "9", "2", "12", "4", "0"}, -2},
        {{"1", "10", "2", "10", "2", "2", RamTarget::Base}, 4},
        {{"1", "10", "2", "10", "2", "3", RamTarget::SSorAF}, 5},
    };
    for (const auto& c : cases) {
        dice::seed(7);
        auto r = calculateRam(c.boxes);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value->drm, c.drm) << c.boxes.targetTurnMode << " " << c.boxes.targetDRM;
    }
}

TEST(Ramming, EachRammerRollsTwoDiceAndHitsWhenTheSecondBeatsTheFirstAtModifierTwo) {
    DiceScript d{3, 4, 4, 4, 9, 2};
    auto r = calculateRam({"3", "10", "2", "8", "4", "0"});  // R = 2
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value->hits, 1);
    // 2.5 rammers count as 2; negative rammers roll nothing.
    dice::clearScript();
    EXPECT_EQ(calculateRam({"-2", "10", "2", "8", "4", "0"}).value->hits, 0);
    auto refused = calculateRam({"1", "10", "2", "", "4", "0"});
    EXPECT_EQ(refused.refusal.message, "Please enter speed of target");
    EXPECT_EQ(refused.refusal.focus, Field::TargetSpeed);
}

TEST(TimeAndDistance, DistanceByRadianDifference) {
    struct Case {
        const char *sd, *sr, *fd, *fr, *distance;
    } cases[] = {
        {"10", "3", "4", "3", " 6"},    {"10", "1", "5", "2", " 8"},  {"10", "1", "3", "2", " 8"},
        {"7", "12", "9", "10", " 9"},   {"10", "2", "5", "5", " 12"}, {"10", "1", "5", "5", " 15"},
        {"10", "2", "5", "6", " 12"},   {"10", "10", "5", "2", " 15"}, {"10", "0", "5", "12", " 0"},
    };
    for (const auto& c : cases) {
        TimeTotals totals;
        auto r = calculateTime({c.sd, c.sr, c.fd, c.fr, "5", true, SpeedScale::Linear}, totals);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value->distance, c.distance) << c.sr << "-" << c.fr;
    }
}

TEST(TimeAndDistance, TimeByScaleAndRunningTotals) {
    struct Case {
        bool minutes;
        SpeedScale scale;
        const char *speed, *time;
    } cases[] = {
        {true, SpeedScale::Linear, "5", " 0: 2: 0"},     {true, SpeedScale::DoubledLinear, "5", " 0: 4: 0"},
        {true, SpeedScale::Standard, "5", " 0: 2: 5"},   {false, SpeedScale::Linear, "6", " 0: 20: 0"},
        {true, SpeedScale::Linear, "7.5", " 0: 0: 0"},   {true, SpeedScale::Linear, "13", " 0: 0: 0"},
    };
    for (const auto& c : cases) {
        TimeTotals totals;
        auto r = calculateTime({"10", "3", "0", "3", c.speed, c.minutes, c.scale}, totals);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value->time, c.time) << c.speed;
        EXPECT_EQ(r.value->distance, " 10");
    }
    TimeTotals totals;
    calculateTime({"1", "3", "0", "3", "7", true, SpeedScale::DoubledLinear}, totals);
    EXPECT_EQ(totals.minutes, 18);  // 60 / 7 rounds to 9, doubled
    auto second = calculateTime({"14", "3", "0", "3", "7", true, SpeedScale::DoubledLinear}, totals);
    EXPECT_EQ(second.value->totalDistance, " 15");
    EXPECT_EQ(daysHoursMinutes(1500), " 1: 1: 0");

    auto refused = calculateTime({"10", "13", "4", "14", "5"}, totals);
    EXPECT_EQ(refused.refusal.message, "Maximum Radian is 12");
    EXPECT_EQ(refused.refusal.focus, Field::StartRadian);
    EXPECT_EQ(calculateTime({"10", "1", "4", "2", ""}, totals).refusal.message, "Please choose a speed");
    EXPECT_EQ(totals.distance, 15);  // refusals add nothing
}

TEST(SpeedAndDistance, RatesAndTimes) {
    struct Case {
        const char *speed, *minute, *hour, *day, *week;
    } cases[] = {
        {"1", "0.5 Light Seconds", "30 Light Seconds", "12 Light Minutes", "1.4 Light Hours"},
        {"2", "1 Light Second", "1 Light Minute", "24 Light Minutes", "2.8 Light Hours"},
        {"4", "2 Light Seconds", "2 Light Minutes", "48 Light Minutes", "5.6 Light Hours"},
        {"5", "2.5 Light Seconds", "2.5 Light Minutes", "1 Light Hour", "7 Light Hours"},
        {"6", "3 Light Seconds", "3 Light Minutes", "1.2 Light Hours", "8.4 Light Hours"},
        {"0.5", "0.25 Light Seconds", "15 Light Seconds", "0.1 Light Hours", "0.7 Light Hours"},
    };
    for (const auto& c : cases) {
        auto r = calculateSpeed({c.speed, "", "", ""});
        EXPECT_EQ(r.perMinute, c.minute);
        EXPECT_EQ(r.perHour, c.hour);
        EXPECT_EQ(r.perDay, c.day);
        EXPECT_EQ(r.perWeek, c.week);
    }
    struct Time {
        SpeedBoxes boxes;
        const char* time;
    } times[] = {{{"2", "", "1", ""}, "00:01:00"}, {{"4", "1", "", ""}, "01:06:00"}, {{"5", "", "", "1"}, "00:00:01"},
                 {{"1", "", "", "1"}, "00:00:02"}, {{"3", "", "", ""}, "00:00:00"}};
    for (const auto& t : times) EXPECT_EQ(calculateSpeed(t.boxes).timeRequired, t.time) << t.boxes.speed;
    auto stopped = calculateSpeed({"", "1", "", ""});
    EXPECT_EQ(stopped.perDay, "0 Light Hours");
    EXPECT_FALSE(stopped.hasRest);
}

TEST(RaidTiming, WorkedCases) {
    struct Case {
        RaidBoxes boxes;
        int32_t a, h, e, q;
        const char *fire, *back, *launch, *attack, *landing;
    } cases[] = {
        {{"40", "3", "4", "2", "10", "8"}, 3, 2, 17, 5, "00:01:30", "00:02:30", "10 LS", "4.25 LS", "1.25 LS"},
        {{"30", "5", "3", "2", "10", "8", Approach::CarrierPursuing}, 4, 2, 20, 18, "00:02:00", "00:03:00", "7.5 LS", "5 LS", "4.5 LS"},
        {{"30", "2", "4", "2", "10", "8", Approach::TargetPursuing}, 2, 4, 24, 18, "00:01:00", "00:03:00", "7.5 LS", "6 LS", "4.5 LS"},
        {{"500", "3", "4", "2", "10", "8"}, 36, 23, 246, 87, "00:18:00", "00:29:30", "2 LM, 5 LS", "1 LM, 1.5 LS", "21.75 LS"},
    };
    for (const auto& c : cases) {
        auto r = calculateRaid(c.boxes);
        ASSERT_TRUE(r.ok()) << c.boxes.distance;
        EXPECT_EQ(r.value->turnsOut, c.a);
        EXPECT_EQ(r.value->turnsBack, c.h);
        EXPECT_EQ(r.value->attackDistance, c.e);
        EXPECT_EQ(r.value->landingRange, c.q);
        const std::string expected = std::string("SCHEDULE\r\n00:00:00 Fighter Launch from Carrier\r\n") + c.fire +
                                     " Fighters fire ordnance at target\r\n" + c.back +
                                     " Fighters arrive back at carriers\r\n\r\nRANGES\r\nLaunch Range: " + c.launch +
                                     "\r\nAttack Range: " + c.attack + "\r\nLanding Range: " + c.landing + "\r\n";
        EXPECT_EQ(r.value->schedule, expected);
    }
    // Fighters no faster than a fleeing target, or every box empty, never arrive: refused.
    EXPECT_EQ(calculateRaid({"", "", "", "", "", ""}).refusal.focus, Field::Outbound);
    EXPECT_EQ(calculateRaid({"30", "5", "12", "2", "10", "8", Approach::CarrierPursuing}).refusal.focus, Field::Outbound);
    EXPECT_EQ(calculateRaid({"30", "9", "4", "2", "10", "8", Approach::TargetPursuing}).refusal.focus, Field::Return);
}
